// The particle-stopped and trigger components and the clip-event loader
// through the scripts' view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "tests/components/scene_fixture.h"

namespace {

namespace engine = platform::engine;
using components_test::SceneTest;

class CallbackComponentsTest : public SceneTest {
 protected:
  std::shared_ptr<engine::GameObject> Object(const char* name) { return engine::GameObject::Find(name); }
};

// One table for the three family members: what differs is the get-or-add
// name, the event and the notification.
TEST_F(CallbackComponentsTest, FamilyStaticsAndEvents) {
  struct Case {
    const char* cls;
    const char* getter;
    const char* event;
    void (*raise)(engine::GameObject& go, const std::shared_ptr<engine::GameObject>& other);
  };
  const Case cases[] = {
      {"ParticleStopedBehaviour", "GetLife", "onStoped",
       [](engine::GameObject& go, const std::shared_ptr<engine::GameObject>&) { go.RaiseParticleSystemStopped(); }},
      {"TriggerEnterBehaviour", "GetTrigger", "onTriggerEnter",
       [](engine::GameObject& go, const std::shared_ptr<engine::GameObject>& o) { go.RaiseTriggerEnter(o); }},
      {"TriggerExitBehaviour", "GetTrigger", "onTriggerExit",
       [](engine::GameObject& go, const std::shared_ptr<engine::GameObject>& o) { go.RaiseTriggerExit(o); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    std::string s = std::string("C, getter, ev = App.") + c.cls + ", '" + c.getter + "', '" + c.event + "'";
    Run(s + R"(
      log = {}
      go, other = GO("target"), GO("other")
      -- RemoveFunc on an object without the component adds none.
      noneRemoved = C.RemoveFunc(go) == false and not C.HasBehaviour(go) and go:GetComponent(C) == nil
      b = C[getter](go)
      same = rawequal(C[getter](go), b) and #go:GetComponentsInChildren(C, true) == 1
      emptyRemoved = C.RemoveFunc(go)
      f = function(x) log[#log + 1] = x and x.name or "stop" end
      b[ev]:Add(f)
      b[ev]:Add(f)
    )");
    EXPECT_TRUE(Eval<bool>("noneRemoved and same and emptyRemoved"));
    auto go = Object("target");
    auto other = Object("other");
    c.raise(*go, other);
    std::string fired = std::string(c.event) == "onStoped" ? "stop stop" : "other other";
    EXPECT_EQ(Eval<std::string>("table.concat(log, ' ')"), fired);
    // After RemoveFunc the notification still arrives but calls nothing;
    // a later handler is called again.
    Run("log = {}; assert(C.RemoveFunc(go))");
    c.raise(*go, other);
    EXPECT_EQ(Eval<std::string>("table.concat(log, ' ')"), "");
    Run("b[ev]:Add(f)");
    c.raise(*go, other);
    EXPECT_EQ(Eval<int>("#log"), 1);
    // Removal is deferred to the end of the frame.
    EXPECT_TRUE(Eval<bool>("C.RemoveBehaviour(go) and C.HasBehaviour(go) and rawequal(C[getter](go), b)"));
    player.Step();
    EXPECT_TRUE(Eval<bool>("not C.HasBehaviour(go) and not C.RemoveBehaviour(go)"));
    // A missing object is the caller's error in all four statics.
    for (const char* f : {"getter", "'RemoveFunc'", "'HasBehaviour'", "'RemoveBehaviour'"})
      EXPECT_NE(Error(std::string("C[") + f + "](nil)").find("Object reference not set"), std::string::npos) << f;
    Run("E.Object.DestroyImmediate(go); E.Object.DestroyImmediate(other)");
  }
}

TEST_F(CallbackComponentsTest, AHandlerErrorStopsTheRestAndIsLogged) {
  std::vector<std::string> errors;
  int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& m) {
    if (level == engine::LogLevel::Exception) errors.push_back(m);
  });
  Run(R"(
    log = {}
    go = GO("p")
    local b = App.ParticleStopedBehaviour.GetLife(go)
    b.onStoped:Add(function() log[#log + 1] = "a" end)
    b.onStoped:Add(function() error("boom") end)
    b.onStoped:Add(function() log[#log + 1] = "c" end)
  )");
  Object("p")->RaiseParticleSystemStopped();
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(Eval<std::string>("table.concat(log, ' ')"), "a");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

class AniEventsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Run("go = GO('model'); anim = go:AddComponent(E.Animation)");
    auto anim = engine::GameObject::Find("model")->GetComponent<engine::Animation>();
    attack = engine::AnimationClip::Create("Attack", 1);
    idle = engine::AnimationClip::Create("Idle", 1);
    attack->AddEvent({0.5f, "Old", "x"});
    idle->AddEvent({0.2f, "Keep", "y"});
    anim->AddClip(attack, "attack");
    anim->AddClip(idle, "idle");
    Run(R"(
      function record(clip, t, fn, text)
        local e = App.AniEvents.Event()
        e.aniName, e.time, e.functionName, e.stringParameter = clip, t, fn, text
        e.intParameter, e.floatParameter = 7, 1.5
        return e
      end
    )");
  }
  std::vector<std::string> Names(const engine::AnimationClip& clip) {
    std::vector<std::string> out;
    for (const auto& e : clip.events()) out.push_back(e.functionName + "@" + std::to_string(e.time).substr(0, 4));
    return out;
  }
  std::shared_ptr<engine::AnimationClip> attack, idle;
};

TEST_F(AniEventsTest, LoaderReplacesTheEventsOfNamedClipsAtStart) {
  Run(R"(
    data = App.AniEvents()
    data.allEvents = {record("attack", 0.1, "Hit", "a"), record("missing", 0.3, "Lost", ""),
                      record("attack", 0.9, "End", "b")}
    loader = go:AddComponent(App.AniEventsLoader)
    loader.eventsObject = data
  )");
  EXPECT_EQ(Names(*attack), std::vector<std::string>{"Old@0.50"});  // not before start
  player.Step();
  EXPECT_EQ(Names(*attack), (std::vector<std::string>{"Hit@0.10", "End@0.90"}));
  EXPECT_EQ(Names(*idle), std::vector<std::string>{"Keep@0.20"});
  EXPECT_EQ(attack->events()[0].stringParameter, "a");
  EXPECT_EQ(attack->events()[0].intParameter, 7);
  EXPECT_FLOAT_EQ(attack->events()[0].floatParameter, 1.5f);
  // Records are values: changing one read back does not change the asset.
  EXPECT_TRUE(Eval<bool>("(function() local e = data.allEvents[1]; e.time = 5 return data.allEvents[1].time < 1 end)()"));
}

TEST_F(AniEventsTest, EmptyOrMissingListsChangeNoClip) {
  std::vector<std::string> errors;
  int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& m) {
    if (level == engine::LogLevel::Exception) errors.push_back(m);
  });
  Run(R"(
    local empty = App.AniEvents()
    go:AddComponent(App.AniEventsLoader).eventsObject = empty
    local none = App.AniEvents()
    none.allEvents = nil
    go:AddComponent(App.AniEventsLoader).eventsObject = none
    go:AddComponent(App.AniEventsLoader)  -- no data at all
  )");
  player.Step();
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(Names(*attack), std::vector<std::string>{"Old@0.50"});
  EXPECT_EQ(Names(*idle), std::vector<std::string>{"Keep@0.20"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("allEvents"), std::string::npos);
}

TEST_F(AniEventsTest, LuaClassCarriesItsValues) {
  Run("lc = go:AddComponent(App.LuaClass); lc.pkg, lc.cls, lc.param = 'ui', 'Panel', {'a', 'b'}");
  EXPECT_EQ(Eval<std::string>("lc.pkg .. '.' .. lc.cls .. ':' .. table.concat(go:GetComponent(App.LuaClass).param, ',')"),
            "ui.Panel:a,b");
}

}  // namespace
