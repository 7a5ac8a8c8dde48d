// Scene-object templates: reading, instancing, and the particle systems and
// audio sources they carry.
#include "platform/engine/prefab.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/audio.h"
#include "platform/engine/particle_system.h"
#include "tests/platform_engine/engine_fixture.h"

namespace {

using namespace platform::engine;
using PrefabTest = engine_test::EngineTest;

// The template behind the first two tests. The root's particle system runs for 0.1 s without
// looping and reports its stop, one child is inactive with a system of its own, and the other
// carries a looping animation.
const char* kEffect = R"({
  "name": "Fire", "position": [0, 1, 0], "scale": [2, 2, 2],
  "components": [{"type": "ParticleSystem", "duration": 0.1, "loop": false, "playOnAwake": false,
                  "stopAction": "Callback"}],
  "children": [
    {"name": "Sparks", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
    {"name": "Body", "components": [{"type": "Animation", "clip": "Burn",
                                     "clips": [{"name": "Burn", "length": 1, "wrapMode": "Loop"}]}]}
  ]
})";

// The result is null if Make gives back anything other than a PrefabAsset.
std::shared_ptr<PrefabAsset> Load(const char* text) {
  return std::dynamic_pointer_cast<PrefabAsset>(PrefabAsset::Make({"Assets/ResDev/fx/fire.prefab", text}));
}

class StopCounter : public Behaviour {
 public:
  int stops = 0;
  void OnParticleSystemStopped() override { ++stops; }
};

TEST_F(PrefabTest, InstancesCopyTheTreeAndShareClips) {
  auto prefab = Load(kEffect);
  ASSERT_TRUE(prefab);
  auto a = prefab->Instantiate();
  auto b = prefab->Instantiate();
  // The name comes from the template's "name" member plus a suffix, not from the file name
  // fire.prefab.
  EXPECT_EQ(a->name(), "Fire(Clone)");
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform()->localPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(a->transform()->localScale(), Vector3(2, 2, 2));
  auto sparks = a->transform()->Find("Sparks");
  ASSERT_TRUE(sparks);
  // Find also reaches inactive children, and the copy keeps their inactive flag.
  EXPECT_FALSE(sparks->gameObject()->activeSelf());
  auto burnA = a->transform()->Find("Body")->GetComponent<Animation>();
  auto burnB = b->transform()->Find("Body")->GetComponent<Animation>();
  ASSERT_TRUE(burnA && burnB);
  // Each instance has its own Animation component, while the clip behind it is the same object in
  // both.
  EXPECT_NE(burnA, burnB);
  EXPECT_EQ(burnA->GetClip("Burn"), burnB->GetClip("Burn"));
  EXPECT_TRUE(burnA->IsPlaying("Burn"));  // played on wake
}

TEST_F(PrefabTest, PlayWithChildrenAndTheStopCallback) {
  auto fx = Load(kEffect)->Instantiate();
  // Sits on the same object as the root's particle system, whose stop action is "Callback".
  auto counter = fx->AddComponent<StopCounter>();
  auto root = fx->GetComponent<ParticleSystem>();
  auto sparks = fx->transform()->Find("Sparks")->GetComponent<ParticleSystem>();
  root->Play();
  EXPECT_TRUE(root->isPlaying());
  EXPECT_TRUE(sparks->isPlaying());  // children play too, inactive ones included
  EXPECT_EQ(sparks->playCount(), 1);
  // With false the children are left alone, so the count for Sparks stays at 1.
  root->Play(false);
  EXPECT_EQ(sparks->playCount(), 1);
  // At 50 fps a frame lasts 0.02 s: four frames give 0.08 s, still inside the duration, and two
  // more give 0.12 s, which is past it.
  player.Step(4);  // 0.08 s
  EXPECT_EQ(counter->stops, 0);
  player.Step(2);  // past its 0.1 s
  EXPECT_FALSE(root->isPlaying());
  EXPECT_EQ(counter->stops, 1);
  root->Play();
  // A stop by hand is reported just like a natural end. The count is read after a frame has run.
  root->Stop();
  player.Step();
  EXPECT_EQ(counter->stops, 2);
}

TEST_F(PrefabTest, StopActionsDisableOrDestroyTheObject) {
  for (auto action : {ParticleSystemStopAction::Disable, ParticleSystemStopAction::Destroy}) {
    auto go = GameObject::Create("fx");
    auto ps = go->AddComponent<ParticleSystem>();
    ps->set_loop(false);
    // Four frames of 0.02 s make 0.08 s, so the system has run out by the time the action is
    // checked.
    ps->set_duration(0.05f);
    ps->set_stopAction(action);
    ps->Play();
    player.Step(4);
    if (action == ParticleSystemStopAction::Disable) {
      EXPECT_FALSE(go->activeSelf());
      // Disable only switches the object off; it must not be marked destroyed as in the other
      // case.
      EXPECT_FALSE(go->destroyed());
    } else {
      EXPECT_TRUE(go->destroyed());
    }
    DestroyImmediate(go);
  }
}

TEST_F(PrefabTest, BadTemplatesAreRefusedWithTheirReason) {
  std::string deep = "{\"name\":\"x\"}";
  // The loop runs kMaxDepth + 1 times. With the limit of 64 that makes 65 wrappers around the
  // inner object, one level more than allowed.
  for (int i = 0; i <= PrefabAsset::kMaxDepth; ++i) deep = "{\"children\":[" + deep + "]}";
  // Nesting inside a record is refused before any value is copied.
  std::string nested = R"({"components": [{"type": "MeshRenderer", "materials": )" + std::string(300, '[') +
                       std::string(300, ']') + "}]}";
  const std::pair<std::string, std::string> cases[] = {
      {"not json", "invalid JSON: Invalid value. (offset 1)"},
      {R"({"components": [{"type": "Rigidbody"}]})", "unknown component type \"Rigidbody\""},
      {R"({"components": [{"type": "ParticleSystem", "stopAction": "Explode"}]})",
       "ParticleSystem: unknown stop action \"Explode\""},
      {R"({"components": [{"type": "AudioSource", "pitch": 2}]})",
       "AudioSource: unknown member \"pitch\" in a component"},
      {R"({"position": [0, 1]})", "\"position\" must be a list of three numbers"},
      {R"({"children": [3]})", "an object of the template must be a JSON object"},
      {deep, "children nest deeper than 64 levels"},
      {nested, "lists and objects nest deeper than 256 levels"},
  };
  // The reason is compared word for word, so a change to a message in the parser must be made here
  // as well.
  for (auto& [text, why] : cases) {
    std::string error;
    EXPECT_FALSE(PrefabAsset::Parse(text, error)) << text;
    EXPECT_EQ(error, why);
  }
}

TEST_F(PrefabTest, AudioSourcesRecordOneShotsOverTheirOwnClip) {
  auto src = GameObject::Create("sound")->AddComponent<AudioSource>();
  auto music = MakeObject<AudioClip>("Assets/ResDev/music.ogg", "OggS");
  auto hit = MakeObject<AudioClip>("Assets/ResDev/hit.wav", "RIFF");
  src->set_clip(music);
  src->Play();
  src->PlayOneShot(hit, 0.5f);
  // A null clip is ignored and leaves no record, which is why plays() holds two entries after
  // three calls.
  src->PlayOneShot(nullptr);
  EXPECT_TRUE(src->isPlaying());
  ASSERT_EQ(src->plays().size(), 2u);
  // Entries are kept in call order: the first is the source's own clip from Play, the second is
  // the one-shot with its own clip and volume scale.
  EXPECT_FALSE(src->plays()[0].oneShot);
  EXPECT_EQ(src->plays()[1].clip, hit);
  EXPECT_EQ(src->plays()[1].volumeScale, 0.5f);
}

}  // namespace
