// App.ModelAnimationBehaviour through the scripts' view: clip notifications,
// playing, switching textures, controllers, sounds and effects, attaching.
#include "components/model_animation_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/random.h"
#include "tests/components/scene_fixture.h"

namespace {

namespace engine = platform::engine;
using components_test::SceneTest;

// Gives each test a Lua helper for building models and sorts the engine log into problems and
// plain information, so tests can check what was reported as well as what happened.
class ModelTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The sink captures this, so TearDown has to remove it before the fixture and its two lists
    // are gone.
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& m) {
      if (level != engine::LogLevel::Info)
        problems.push_back(m);
      else
        infos.push_back(m);
    });
    // The helper sets the controller before it adds the behaviour. An Animator without one is
    // logged as a problem, and its clips would get no notifications.
    Run(R"(
      function model(name, controller)
        local go = GO(name)
        local a = go:AddComponent(E.Animator)
        a.runtimeAnimatorController = RM.Get(controller or "models/hero.controller", E.RuntimeAnimatorController)
        return go, go:AddComponent(App.ModelAnimationBehaviour)
      end
    )");
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink_);
    SceneTest::TearDown();
  }
  // The clip belongs to the controller resource that the models share, so events added for one
  // model are seen by the others.
  std::shared_ptr<engine::AnimationClip> ControllerClip(const char* name) {
    return ResourceManager::Get<engine::AnimatorController>("models/hero.controller")->StateClip(name);
  }
  // A legacy model holding clip "Attack01" under "attack".
  void LegacyModel() {
    Run("leg = GO('legacy'); anim = leg:AddComponent(E.Animation); mab = "
        "leg:AddComponent(App.ModelAnimationBehaviour)");
    // The clip's own name, "Attack01", differs on purpose from the name it is held under,
    // "attack"; the legacy test depends on the difference.
    clip_ = engine::AnimationClip::Create("Attack01", 0.15f);
    engine::GameObject::Find("legacy")->GetComponent<engine::Animation>()->AddClip(clip_, "attack");
  }
  using ResourceManager = App::ResourceManager;
  std::shared_ptr<engine::AnimationClip> clip_;
  std::vector<std::string> problems, infos;
  int sink_ = 0;
};

TEST_F(ModelTest, ControllerClipsReportStartAndCompleteOncePerModel) {
  // Callbacks for a clip are found by its name with ".Start" or ".Complete" added.
  Run(R"(
    for i = 1, 3 do
      local go, m = model("m" .. i)
      m:AddLuaCallback("Run.Start", rec("start" .. i))
      m:AddLuaCallback("Run.Complete", rec("end" .. i))
    end
  )");
  // Three models of one controller: each clip still has one start and one end.
  EXPECT_EQ(ControllerClip("Run")->events().size(), 2u);
  EXPECT_EQ(ControllerClip("Idle")->events().size(), 2u);
  player.Step(4);  // Run lasts 0.25 s
  // The order shows that the three models start in the same frame and later complete in the same
  // frame. Each model is notified once although the clip is shared; doubled events would give more
  // than six entries.
  EXPECT_EQ(Eval<std::string>("joined()"), "start1 start2 start3 end1 end2 end3");
  player.Step(5);
  EXPECT_EQ(Eval<int>("#log"), 6);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ModelTest, ErrorsInNotificationsAreLoggedAndHandlersCanBeCalledByHand) {
  // The handler called by hand logs "end" at once, before any frame has passed. "Nothing" has no
  // callback, so that call does nothing.
  Run(R"(
    go, m = model("m")
    m:AddLuaCallback("Run.Start", function() error("boom") end)
    m:AddLuaCallback("Run.Complete", rec("end"))
    m:AnimationCompleteHandler("Run")
    m:AnimationStartHandler("Nothing")
  )");
  EXPECT_EQ(Eval<std::string>("joined()"), "end");
  player.Step(4);
  // The error in the start callback does not keep the clip from completing, which adds the second
  // "end".
  EXPECT_EQ(Eval<std::string>("joined()"), "end end");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("boom"), std::string::npos);
}

TEST_F(ModelTest, AnAnimatorWithoutControllerIsLoggedAndTheComponentStillWorks) {
  // The missing controller costs one logged problem, while adding and dispatching callbacks goes
  // on as usual.
  Run(R"(
    bare = GO("bare"); bare:AddComponent(E.Animator)
    m = bare:AddComponent(App.ModelAnimationBehaviour)
    m:AddLuaCallback("x", rec("x")); m:DispatchLuaCallback("x")
  )");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("has no controller"), std::string::npos);
  EXPECT_EQ(Eval<std::string>("joined()"), "x");
}

TEST_F(ModelTest, LegacyClipEventsAndCallbacks) {
  LegacyModel();
  // Setting a second start callback adds no second event, so the clip ends up with one start and
  // one complete event. A name the Animation does not hold is passed over without an error.
  Run(R"(
    mab:SetAniStart("attack", rec("f"))
    mab:SetAniStart("attack", rec("g"))
    mab:SetAniComplete("attack", rec("done"))
    mab:SetAniStart("missing", rec("never"))
    mab:PlayAni(false, "attack", nil)
  )");
  EXPECT_EQ(clip_->events().size(), 2u);  // no pile-up of equal events
  player.Step(3);
  // The callbacks sit under the held name, the events carry the clip's own
  // name: only a clip held under its own name reaches them.
  EXPECT_EQ(Eval<std::string>("joined()"), "");
  // Played without looping, the 0.15 s clip has ended after three frames.
  EXPECT_FALSE(Eval<bool>("anim:IsPlaying('attack')"));

  auto own = engine::AnimationClip::Create("Swing", 0.15f);
  engine::GameObject::Find("legacy")->GetComponent<engine::Animation>()->AddClip(own, "Swing");
  // This clip is held under its own name, so both start callbacks and the complete callback are
  // reached. The first argument makes it loop, and within two frames it starts, completes and
  // starts again.
  Run(R"(
    mab:SetAniStart("Swing", rec("f"))
    mab:SetAniStart("Swing", rec("g"))
    mab:SetAniComplete("Swing", rec("done"))
    mab:PlayAni(true, "Swing", nil)
  )");
  player.Step(2);
  EXPECT_EQ(Eval<std::string>("joined()"), "f g done f g");
  EXPECT_NE(Error("plain = GO('plain'):AddComponent(App.ModelAnimationBehaviour); plain:PlayAni(true, 'x', nil)")
                .find("has no Animation"),
            std::string::npos);
}

TEST_F(ModelTest, PlayAniChildrenSkipsTheOwnObjectAndReachesInactiveModels) {
  // The root carries two behaviours, so skipping only the calling component would not be enough:
  // the second would still play the root's animation.
  Run(R"(
    root = GO("root")
    rootAnim = root:AddComponent(E.Animation)
    self1 = root:AddComponent(App.ModelAnimationBehaviour)
    self2 = root:AddComponent(App.ModelAnimationBehaviour)
    kid = child("kid", root); kidAnim = kid:AddComponent(E.Animation); kid:AddComponent(App.ModelAnimationBehaviour)
    off = child("off", root); offAnim = off:AddComponent(E.Animation); off:AddComponent(App.ModelAnimationBehaviour)
    off:SetActive(false)
  )");
  auto clip = engine::AnimationClip::Create("Wave", 1);
  for (const char* n : {"root", "kid"})
    engine::GameObject::Find(n)->GetComponent<engine::Animation>()->AddClip(clip, "Wave");
  // The objects come in order of creation, inactive ones included, so index 2 is the Animation of
  // `off`. Adding another Animation earlier would shift it.
  auto off = engine::Object::FindObjectsOfType<engine::Animation>()[2];
  off->AddClip(clip, "Wave");
  Run("self1:PlayAniChildren(true, 'Wave', nil)");
  EXPECT_TRUE(Eval<bool>("not rootAnim:IsPlaying('Wave') and kidAnim:IsPlaying('Wave') and offAnim:IsPlaying('Wave')"));
  EXPECT_EQ(off->wrapMode(), engine::WrapMode::Loop);

  // A child model without an Animation stops the walk after the ones before.
  Run("late = child('late', root); late:AddComponent(App.ModelAnimationBehaviour); kidAnim:Stop()");
  EXPECT_NE(Error("self1:PlayAniChildren(false, 'Wave', nil)").find("has no Animation"), std::string::npos);
  EXPECT_TRUE(Eval<bool>("kidAnim:IsPlaying('Wave')"));
}

TEST_F(ModelTest, ActiveChildAndSetTexture) {
  // Both objects named "cape" must change, one a direct child and one deeper that starts inactive.
  // `first` keeps the state after switching off, because the script switches them on again before
  // the checks.
  Run(R"(
    go, m = model("hero")
    a = child("cape", go); b = child("cape", child("back", go)); b:SetActive(false)
    m:ActiveChild("cape", false)
    first = not a.activeSelf and not b.activeSelf
    m:ActiveChild("cape", true)
    body = child("body", child("mesh", go))
    r = body:AddComponent(E.SkinnedMeshRenderer)
    shared = E.Material(E.Shader.Find("Standard"))
    r.sharedMaterial = shared
    m:SetTexture("mesh/body", "tex/skin.png")
  )");
  EXPECT_TRUE(Eval<bool>("first and a.activeSelf and b.activeSelf"));
  EXPECT_TRUE(
      Eval<bool>("r.sharedMaterial ~= shared and r.sharedMaterial.mainTexture == RM.GetTexture('tex/skin.png')"));
  // The texture goes to the renderer's own copy of the material, so other users of the shared one
  // do not change.
  EXPECT_TRUE(Eval<bool>("shared.mainTexture == nil"));
  // A texture that cannot be found clears the old one and raises no error, while a missing part or
  // renderer does raise one.
  Run("m:SetTexture('mesh/body', 'tex/none.png')");
  EXPECT_TRUE(Eval<bool>("r.material.mainTexture == nil"));
  EXPECT_NE(Error("m:SetTexture('nobody', 'tex/skin.png')").find("no part 'nobody'"), std::string::npos);
  EXPECT_NE(Error("child('bare', go); m:SetTexture('bare', 'tex/skin.png')").find("has no Renderer"),
            std::string::npos);
}

TEST_F(ModelTest, SoundsGoToTheSiblingSoundObject) {
  Run(R"(
    stage = GO("stage")
    global = GO("sound"); globalSrc = global:AddComponent(E.AudioSource)
    hero = child("hero", stage); m = hero:AddComponent(App.ModelAnimationBehaviour)
    m:PlaySound("sound/hit.wav")   -- no sibling: the global sound object
    sib = child("sound", stage)
    m:PlaySound("sound/hit.wav")   -- a sibling without a source: nothing, no fallback
    sibSrc = sib:AddComponent(E.AudioSource)
    m:PlaySound("sound/hit.wav")
    m:PlaySound("sound/none.wav")
  )");
  auto sources = engine::Object::FindObjectsOfType<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  // By creation, source 0 is the global one and source 1 the sibling. The four calls play on the
  // global source, nowhere, on the sibling and nowhere, which leaves one play each.
  EXPECT_EQ(sources[0]->plays().size(), 1u);
  EXPECT_EQ(sources[1]->plays().size(), 1u);
  EXPECT_EQ(infos, (std::vector<std::string>{"Model Playsound no sound:sound/none.wav"}));
  EXPECT_NE(Error("orphan = GO('orphan'):AddComponent(App.ModelAnimationBehaviour); orphan:PlaySound('sound/hit.wav')")
                .find("has no parent"),
            std::string::npos);

  // Random picks among every part, empty ones included.
  engine::Random::InitState(3);
  size_t before = sources[1]->plays().size();
  // The text splits at each bar into three parts, the middle one empty. A pick of that part plays
  // nothing and logs a line instead.
  Run("for i = 1, 30 do m:PlaySoundRandom('sound/a.wav||sound/b.wav') end");
  // One line was already there from the missing sound file, hence the 1 taken off. Plays and
  // logged empties together must make up the 30 calls.
  size_t empties = infos.size() - 1;  // the empty name was picked and logged
  EXPECT_GT(empties, 0u);
  EXPECT_EQ(sources[1]->plays().size() - before + empties, 30u);
  EXPECT_NE(Error("m:PlaySoundRandom(nil)"), "");
}

TEST_F(ModelTest, EffectsControllersAndAttachments) {
  // The text is a target and an effect joined by a bar. Texts with one part or three are ignored,
  // but two parts with an unknown target raise an error.
  Run(R"(
    go, m = model("hero")
    h1 = child("hand", go); h2 = child("hand", child("arm", go))
    m:PlayEffect("hand|fx/fire.prefab")
    m:PlayEffect("hand")
    m:PlayEffect("a|b|c")
  )");
  // Of the two parts named "hand", the later and deeper one gets the effect.
  EXPECT_TRUE(Eval<bool>("h2.transform:Find('effect') ~= nil and h1.transform:Find('effect') == nil"));
  EXPECT_NE(Error("m:PlayEffect('nobody|fx/fire.prefab')").find("PlayEffect target"), std::string::npos);
  EXPECT_NE(Error("m:PlayEffect(nil)"), "");

  Run(R"(
    m:SetAnimatorController("models/other.controller")
    animator = go:GetComponent(E.Animator)
    other = animator.runtimeAnimatorController
    m:SetAnimatorController("models/none.controller")
  )");
  // Unlike the hero clips, which got two events each, the clip of a controller set later carries
  // none, so it sends no notifications.
  EXPECT_TRUE(Eval<bool>("other.animationClips[1].name == 'Fly' and #other.animationClips[1].events == 0"));
  // A controller that cannot be found replaces the current one with nil; the old one is not kept.
  EXPECT_TRUE(Eval<bool>("animator.runtimeAnimatorController == nil"));

  // AttachTo moves the model itself: it becomes a child of the part with that name inside the
  // given object.
  Run(R"(
    dst = GO("dst"); socket = child("socket", dst)
    m:AttachTo("socket", dst)
  )");
  EXPECT_TRUE(Eval<bool>("go.transform.parent == socket.transform"));
}

TEST_F(ModelTest, SetAttachmentClearsThePointButNeverTheTarget) {
  Run(R"(
    go, m = model("hero")
    point = child("weapon", go)
    old = child("old", point)
    sword = GO("sword")
    m:SetAttachment("weapon", sword)
    m:SetAttachment("weapon", sword)   -- already there: stays
  )");
  player.Step();
  // The second call with the same sword must not clear it away with the rest, so the point keeps
  // one child. The old child is destroyed.
  EXPECT_TRUE(Eval<bool>("sword.transform.parent == point.transform and point.transform.childCount == 1"));
  EXPECT_TRUE(Eval<bool>("tostring(old) == 'null' and tostring(sword) ~= 'null'"));

  // The point inside the target: refused without change.
  Run("m:SetAttachment('weapon', go)");
  player.Step();
  EXPECT_TRUE(Eval<bool>("point.transform.childCount == 1 and go.transform.parent == nil"));

  // A missing target only clears the point; a missing point does nothing.
  Run("m:SetAttachment('weapon', nil); m:SetAttachment('nowhere', GO('x')); m:SetAttachment('', GO('y'))");
  player.Step();
  // The first call destroys the sword along with its place at the point; the other two calls
  // change nothing.
  EXPECT_TRUE(Eval<bool>("point.transform.childCount == 0 and tostring(sword) == 'null'"));
}

TEST_F(ModelTest, AnimationEventObjectCarriesOneText) {
  // The function f logs the text it receives, and the other listener logs its own tag, so "hit
  // second" is one Invoke. After f is removed by identity, the second Invoke adds just "second".
  Run(R"(
    ev = App.OstrelAnimationEvent()
    local f = function(s) log[#log + 1] = s end
    ev:AddListener(f); ev:AddListener(rec("second"))
    ev:Invoke("hit")
    ev:RemoveListener(f)
    ev:Invoke("again")
    n = ev:GetListenerCount()
  )");
  EXPECT_EQ(Eval<std::string>("joined()"), "hit second second");
  EXPECT_EQ(Eval<int>("n"), 1);
}

}  // namespace
