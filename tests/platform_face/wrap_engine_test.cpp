#include "platform/face/wrap_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using namespace platform;
using namespace platform::lua;
using namespace platform::face;
using lua::testing::ErrorOf;
using lua::testing::Eval;

struct Spinner : engine::Behaviour {
  int awakes = 0;
  void Awake() override { ++awakes; }
};
struct NotAComponent {};

class WrapEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    Registry r;
    WrapEngine(r);
    r.cls<Spinner>("App.Spinner").base<engine::Behaviour>().component().field("awakes", &Spinner::awakes);
    r.cls<NotAComponent>("App.NotAComponent");
    r.Install(env);
    env.DoString("E = OstrelEngine; GO = E.GameObject; V3 = E.Vector3");
  }
  void TearDown() override {
    player.DestroyScene();
    engine::Application::Configure(engine::AppSettings{});  // tests may switch the platform
  }
  engine::Player player;
  Env env;
};

TEST_F(WrapEngineTest, SceneObjectsComponentsAndHierarchy) {
  env.DoString(R"(
    go = GO('root')
    child = GO('child')
    child.transform:SetParent(go.transform)
    spinner = child:AddComponent(App.Spinner)
  )");
  EXPECT_EQ(Eval<std::string>(env, "go.name"), "root");
  EXPECT_TRUE(Eval<bool>(env, "go.activeSelf and go.activeInHierarchy"));
  EXPECT_EQ(Eval<int>(env, "go.transform.childCount"), 1);
  EXPECT_TRUE(Eval<bool>(env, "go.transform:GetChild(0) == child.transform"));
  EXPECT_TRUE(Eval<bool>(env, "go.transform:Find('child') == child.transform"));
  EXPECT_TRUE(Eval<bool>(env, "child.transform.parent == go.transform"));
  EXPECT_EQ(Eval<int>(env, "spinner.awakes"), 1);
  EXPECT_TRUE(Eval<bool>(env, "child:GetComponent(App.Spinner) == spinner and spinner.gameObject == child"));
  EXPECT_TRUE(Eval<bool>(env, "go:GetComponent(App.Spinner) == nil"));
  EXPECT_TRUE(Eval<bool>(env, "child:GetComponent(E.Transform) == child.transform"));
  EXPECT_TRUE(Eval<bool>(env, "spinner.enabled"));
  EXPECT_EQ(Eval<int>(env, "#go:GetComponentsInChildren(App.Spinner)"), 1);
  env.DoString("child:SetActive(false)");
  EXPECT_FALSE(Eval<bool>(env, "child.activeInHierarchy"));
  EXPECT_EQ(Eval<int>(env, "#go:GetComponentsInChildren(App.Spinner)"), 0);
  EXPECT_EQ(Eval<int>(env, "#go:GetComponentsInChildren(App.Spinner, true)"), 1);
  EXPECT_TRUE(Eval<bool>(env, "GO.Find('root') == go and GO.Find('child') == nil"));
  EXPECT_NE(ErrorOf(env, "go:AddComponent(App.NotAComponent)").find("'App.NotAComponent' cannot be added as a component"),
            std::string::npos);
  EXPECT_NE(ErrorOf(env, "go:AddComponent(nil)").find("bad argument #1 to 'OstrelEngine.GameObject.AddComponent'"),
            std::string::npos);
}

TEST_F(WrapEngineTest, PlacementUsesValueCopies) {
  env.DoString(R"(
    go = GO('p')
    child = GO('c')
    child.transform.parent = go.transform
    go.transform.localPosition = V3(1, 2, 3)
    child.transform.localPosition = V3(1, 0, 0)
    local p = child.transform.localPosition
    p.x = 100  -- a copy: the transform does not move
    go.transform.localScale = V3(2, 2, 2)
    child.transform.localRotation = E.Quaternion.Euler(0, 90, 0)
  )");
  EXPECT_TRUE(Eval<bool>(env, "child.transform.position == V3(3, 2, 3)"));
  EXPECT_EQ(Eval<std::string>(env, "tostring(child.transform.localPosition)"), "(1.00, 0.00, 0.00)");
  EXPECT_EQ(Eval<double>(env, "child.transform.localScale.x"), 1.0);
  EXPECT_TRUE(Eval<bool>(env, "(V3(1, 2, 3) + V3(1, 1, 1)) * 2 == V3(4, 6, 8)"));
  EXPECT_TRUE(Eval<bool>(env, "-V3(1, 2, 3) == V3(-1, -2, -3) and 2 * V3(1, 0, 0) == V3(2, 0, 0)"));
  EXPECT_NEAR(Eval<double>(env, "(E.Quaternion.Euler(0, 90, 0) * V3(1, 0, 0)).z"), -1.0, 1e-5);
  EXPECT_TRUE(Eval<bool>(env, "E.Vector2(1, 2).y == 2 and E.Color(1, 0, 0).a == 1"));
  // Vector2 has the same vector members as Vector3.
  EXPECT_TRUE(Eval<bool>(env, "(E.Vector2(4, 5) - E.Vector2.one).magnitude == 5 and E.Vector2(2, 4) / 2 == E.Vector2(1, 2)"));
  EXPECT_EQ(Eval<std::string>(env, "tostring(-E.Vector2(3, 0).normalized)"), "(-1.00, -0.00)");
  EXPECT_TRUE(Eval<bool>(env, "E.Quaternion.identity == E.Quaternion(0, 0, 0, 1)"));
}

TEST_F(WrapEngineTest, DestroyInstantiateAndDestroyedObjects) {
  env.DoString(R"(
    a = GO('a')
    b = GO('b')
    copy = E.Object.Instantiate(a)
    E.Object.Destroy(a)
    E.Object.DestroyImmediate(b)
  )");
  EXPECT_EQ(Eval<std::string>(env, "copy.name"), "a(Clone)");
  EXPECT_EQ(Eval<std::string>(env, "a.name"), "a");  // deferred to the end of the frame
  EXPECT_NE(ErrorOf(env, "local n = b.name").find("has been destroyed"), std::string::npos);
  player.Step();
  EXPECT_NE(ErrorOf(env, "a:SetActive(true)").find("'OstrelEngine.GameObject.SetActive': the object of type "
                                                    "OstrelEngine.GameObject has been destroyed"),
            std::string::npos);
  EXPECT_NO_THROW(env.DoString("E.Object.Destroy(nil)"));
}

TEST_F(WrapEngineTest, TimeApplicationAndDebug) {
  player.Step(3);
  EXPECT_EQ(Eval<int>(env, "E.Time.frameCount"), 3);
  EXPECT_NEAR(Eval<double>(env, "E.Time.time"), engine::Time::time(), 1e-6);
  EXPECT_NEAR(Eval<double>(env, "E.Time.deltaTime"), engine::Time::deltaTime(), 1e-6);
  EXPECT_NEAR(Eval<double>(env, "E.Time.unscaledDeltaTime + E.Time.realtimeSinceStartup"),
              engine::Time::unscaledDeltaTime() + engine::Time::realtimeSinceStartup(), 1e-5);
  env.DoString("E.Time.timeScale = 0.5");
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  engine::AppSettings s;
  s.platform = engine::RuntimePlatform::Android;
  engine::Application::Configure(s);
  EXPECT_TRUE(Eval<bool>(env, "E.Application.platform == E.RuntimePlatform.Android"));
  EXPECT_EQ(Eval<int>(env, "E.RuntimePlatform.WindowsEditor"), 7);
  env.DoString("E.Application.Quit()");
  EXPECT_TRUE(engine::Application::quitRequested());

  engine::LogCapture cap;
  env.DoString("E.Debug.Log('hello') E.Debug.LogWarning(12) E.Debug.LogError(GO('named'))");
  EXPECT_EQ(cap.Texts(engine::LogLevel::Info), std::vector<std::string>{"hello"});
  EXPECT_EQ(cap.Texts(engine::LogLevel::Warning), std::vector<std::string>{"12"});
  EXPECT_EQ(cap.Texts(engine::LogLevel::Error), std::vector<std::string>{"named (OstrelEngine.GameObject)"});
}

}  // namespace
