// Clip sampling: which events fire in which frame, for each wrap mode, and
// how they reach the object's behaviours.
#include "platform/engine/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "tests/platform_engine/engine_fixture.h"

namespace {

using namespace platform::engine;

// Records the clip messages it receives, with the frame counted from the
// frame in which it was made (the next frame is 1).
class Listener : public Behaviour {
 public:
  std::vector<std::string> got;
  int base = Time::frameCount();
  Listener() {
    for (const char* m : {"Start", "End", "Mid"})
      RegisterMessage(m, [this, m](const std::string& s) {
        got.push_back(std::to_string(Time::frameCount() - base) + ":" + m + ":" + s);
      });
  }
};

std::shared_ptr<AnimationClip> Clip(float length, WrapMode mode) {
  auto c = AnimationClip::Create("Run", length, mode);
  c->AddEvent({0, "Start", "run"});
  c->AddEvent({length, "End", "run"});
  return c;
}

class AnimationTest : public engine_test::EngineTest {
 protected:
  // 10 frames per second: frame n ends at clip time n * 0.1 after a Play in
  // frame 1 (the first sample covers [0, 0.1]).
  AnimationTest() : EngineTest({.fps = 10}) {}
  std::shared_ptr<Listener> Model(const std::shared_ptr<AnimationClip>& clip) {
    go = GameObject::Create("m");
    listener = go->AddComponent<Listener>();
    anim = go->AddComponent<Animation>();
    anim->AddClip(clip, "run");
    return listener;
  }
  std::shared_ptr<GameObject> go;
  std::shared_ptr<Listener> listener;
  std::shared_ptr<Animation> anim;
};

TEST_F(AnimationTest, SamplingRulesPerWrapMode) {
  struct Case {
    const char* name;
    float length;
    WrapMode mode;
    int frames;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Time 0 fires in the first sample; the end fires in the frame that
      // reaches it, then a Once clip stops.
      {"once", 0.25f, WrapMode::Once, 5, {"1:Start:run", "3:End:run"}},
      // An end exactly on a frame boundary fires in that frame.
      {"once on boundary", 0.2f, WrapMode::Once, 4, {"1:Start:run", "2:End:run"}},
      // Looping: the end of a cycle, then the start of the next, in one frame.
      {"loop", 0.25f, WrapMode::Loop, 6, {"1:Start:run", "3:End:run", "3:Start:run", "5:End:run", "5:Start:run"}},
      // ClampForever holds the end and fires it once.
      {"clamp forever", 0.15f, WrapMode::ClampForever, 5, {"1:Start:run", "2:End:run"}},
      // A clip of length 0 fires start, then end, in its first sample.
      {"zero length", 0.0f, WrapMode::Once, 3, {"1:Start:run", "1:End:run"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Model(Clip(c.length, c.mode));
    ASSERT_TRUE(anim->Play("run"));
    player.Step(c.frames);
    EXPECT_EQ(listener->got, c.expected);
    DestroyImmediate(go);
  }
}

TEST_F(AnimationTest, EventsOfEqualTimeKeepClipOrderAndLateEventsNeverFire) {
  auto clip = AnimationClip::Create("c", 0.2f, WrapMode::Once);
  clip->AddEvent({0.1f, "Mid", "b"});
  clip->AddEvent({0.05f, "Mid", "a"});
  clip->AddEvent({0.1f, "Mid", "c"});
  clip->AddEvent({0.5f, "Mid", "after the end"});
  Model(clip);
  anim->Play("run");
  player.Step(4);
  EXPECT_EQ(listener->got, (std::vector<std::string>{"1:Mid:a", "1:Mid:b", "1:Mid:c"}));
}

TEST_F(AnimationTest, ComponentWrapModeOverridesTheClipsAndPlayStopsTheOthers) {
  Model(Clip(0.15f, WrapMode::Once));
  auto other = Clip(10, WrapMode::Loop);
  anim->AddClip(other, "idle");
  anim->Play("idle");
  anim->set_wrapMode(WrapMode::Loop);
  ASSERT_TRUE(anim->Play("run"));
  EXPECT_FALSE(anim->IsPlaying("idle"));
  EXPECT_FALSE(anim->Play("missing"));
  player.Step(4);
  EXPECT_TRUE(anim->IsPlaying("run"));  // looping although the clip says once
  EXPECT_EQ(listener->got.size(), 5u);
}

TEST_F(AnimationTest, HeldNameMayDifferFromClipName) {
  auto clip = AnimationClip::Create("Attack01", 1);
  auto go2 = GameObject::Create("x");
  auto a = go2->AddComponent<Animation>();
  a->AddClip(clip, "attack");
  EXPECT_EQ(a->GetClip("attack"), clip);
  EXPECT_EQ(a->GetClip("Attack01"), nullptr);
}

TEST_F(AnimationTest, AnEventNobodyHandlesIsLoggedAndAFailingHandlerDoesNotStopTheFrame) {
  std::vector<std::string> log;
  int sink = Log::AddSink([&](LogLevel, std::string_view m) { log.emplace_back(m); });
  auto clip = AnimationClip::Create("c", 1);
  clip->AddEvent({0, "Nobody", ""});
  clip->AddEvent({0, "Throws", ""});
  clip->AddEvent({0, "Start", "after"});
  Model(clip);
  listener->RegisterMessage("Throws", [](const std::string&) { throw std::runtime_error("handler failed"); });
  anim->Play("run");
  player.Step();
  Log::RemoveSink(sink);
  EXPECT_EQ(listener->got, (std::vector<std::string>{"1:Start:after"}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("'Nobody' on animation 'c'"), std::string::npos) << log[0];
  EXPECT_EQ(log[1], "handler failed");
}

TEST_F(AnimationTest, AnimatorEntersTheDefaultStateAndSharesClipsAcrossObjects) {
  AnimatorController::Data d;
  d.clips = {Clip(0.15f, WrapMode::Loop), AnimationClip::Create("Idle", 1)};
  auto controller = AnimatorController::Create("ctl", d);
  std::vector<std::shared_ptr<Listener>> listeners;
  for (int i = 0; i < 2; ++i) {
    auto m = GameObject::Create("m" + std::to_string(i));
    listeners.push_back(m->AddComponent<Listener>());
    m->AddComponent<Animator>()->set_runtimeAnimatorController(controller);
  }
  player.Step(2);
  for (auto& l : listeners) EXPECT_EQ(l->got, (std::vector<std::string>{"1:Start:run", "2:End:run", "2:Start:run"}));

  // A disabled animator does not advance; Play restarts a state.
  auto animator = GameObject::Find("m0")->GetComponent<Animator>();
  animator->set_enabled(false);
  player.Step(3);
  EXPECT_EQ(listeners[0]->got.size(), 3u);
  animator->set_enabled(true);
  animator->Play("Idle");
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST(AnimationFormats, ClipAndControllerTextsAreCheckedWithReasons) {
  std::string error;
  auto clip = AnimationClip::Parse(
      R"({"length": 0.5, "wrapMode": "Loop", "events": [{"time": 0.25, "functionName": "Hit", "stringParameter": "x"}]})",
      error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
  EXPECT_EQ(clip->events, (std::vector<AnimationEvent>{{0.25f, "Hit", "x"}}));

  const std::pair<const char*, const char*> bad_clips[] = {
      {"[]", "the root is not an object"},
      {R"({"length": -1})", "\"length\" must not be negative"},
      {R"({"wrapMode": "Sometimes"})", "unknown wrap mode \"Sometimes\""},
      {R"({"events": [{"time": 0}]})", "an event needs a \"functionName\""},
      {R"({"lenght": 1})", "unknown member \"lenght\" in a clip"},
  };
  for (auto& [text, why] : bad_clips) {
    error.clear();
    EXPECT_FALSE(AnimationClip::Parse(text, error)) << text;
    EXPECT_EQ(error, why) << text;
  }
  const std::pair<const char*, const char*> bad_controllers[] = {
      {R"({})", "\"clips\" must be a list"},
      {R"({"clips": [{"length": 1}]})", "a controller's clip needs a \"name\""},
      {R"({"clips": [{"name": "a"}, {"name": "a"}]})", "clip \"a\" is listed twice"},
      {R"({"clips": [{"name": "a"}], "defaultState": "b"})", "\"defaultState\" names no clip of the controller"},
  };
  for (auto& [text, why] : bad_controllers) {
    error.clear();
    EXPECT_FALSE(AnimatorController::Parse(text, error)) << text;
    EXPECT_EQ(error, why) << text;
  }
}

}  // namespace
