/*
 * Checks how a shutdown registry tears components down while the scene and the Lua environment
 * still exist. RunAll works through the registered entries in order, and the test components
 * append a line to one static log from OnDestroy, so that log shows the order of destruction. The
 * registry is shared between tests as well, so the fixture clears both before each test.
 */
#include "components/component_shutdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/event_trigger_listener.h"
#include "components/lua_callback_behaviour.h"
#include "components/wrap_components.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "shell/shutdown_registry.h"
#include "tests/components/script_face.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using App::ShutdownRegistry;
namespace engine = platform::engine;

std::vector<std::string>& Order() {
  static std::vector<std::string> order;
  return order;
}
struct Listener : App::EventTriggerListener {
  void OnDestroy() override { Order().push_back("listener " + gameObject()->name()); }
};
struct Model : App::LuaCallbackBehaviour {
  void OnDestroy() override { Order().push_back("callbacks " + gameObject()->name()); }
};

class ComponentShutdown : public ::testing::Test {
 protected:
  ComponentShutdown() {
    engine::Log::SetStderr(false);
    ShutdownRegistry::Clear();
    Order().clear();
  }
  ~ComponentShutdown() override {
    // The scene has to go here, while player is still alive: members are destroyed only after this
    // body has run.
    player.DestroyScene();
    ShutdownRegistry::Clear();
  }
  engine::Player player;
};

TEST_F(ComponentShutdown, ListenersThenCallbackComponentsAreDestroyedAtOnce) {
  App::RegisterComponentShutdown();
  App::RegisterComponentShutdown();  // once more changes nothing
  ASSERT_EQ(ShutdownRegistry::Entries().size(), 2u);
  EXPECT_EQ(ShutdownRegistry::Entries()[0].name, "EventTriggerListener");
  EXPECT_EQ(ShutdownRegistry::Entries()[1].name, "LuaCallbackBehaviour");

  auto a = engine::GameObject::Create("a");
  auto b = engine::GameObject::Create("b");
  auto hidden = engine::GameObject::Create("hidden");
  hidden->SetActive(false);
  a->AddComponent<Model>();
  a->AddComponent<Listener>();
  b->AddComponent<Listener>();
  // A plain LuaCallbackBehaviour on an inactive object writes nothing to the log, so it is checked
  // through destroyed() instead.
  auto plain = hidden->AddComponent<App::LuaCallbackBehaviour>();
  auto kept = engine::GameObject::Create("kept");

  ShutdownRegistry::RunAll();
  // Object a got its Model before its Listener, yet both listeners come first: the order follows
  // the registry entries, not the AddComponent calls.
  EXPECT_EQ(Order(), (std::vector<std::string>{"listener a", "listener b", "callbacks a"}));
  EXPECT_TRUE(engine::Object::FindObjectsOfType<App::EventTriggerListener>().empty());
  EXPECT_TRUE(engine::Object::FindObjectsOfType<App::LuaCallbackBehaviour>().empty());
  EXPECT_TRUE(plain->destroyed());
  EXPECT_FALSE(a->destroyed()) << "only the components go";
  EXPECT_FALSE(kept->destroyed());
}

TEST_F(ComponentShutdown, ScriptFunctionsAreReleasedBeforeTheEnvironmentGoes) {
  App::RegisterComponentShutdown();
  platform::lua::Env env;
  components_test::InstallComponentFaces(env);
  // The table has weak values, so it does not keep f, g and h alive. Once the chunk's locals are
  // gone, only the two components can hold them.
  env.DoString(R"(
    weak = setmetatable({}, {__mode = "v"})
    local go = OstrelEngine.GameObject("ui")
    local l = App.EventTriggerListener.GetListener(go)
    local cb = go:AddComponent(App.LuaCallbackBehaviour)
    local f, g, h = function() end, function() end, function() end
    weak[1], weak[2], weak[3] = f, g, h
    l.onEvent:Add(f)
    cb:AddLuaCallback("x", g)
    cb:SetTimerLoop(1, h)
  )");
  auto alive = [&] {
    return platform::lua::testing::Eval<int>(
        env, "(function() collectgarbage(); collectgarbage(); local n = 0 for _ in pairs(weak) do n = n + 1 end return n end)()");
  };
  EXPECT_EQ(alive(), 3);
  // RunAll has to come before Dispose: the components let go of the functions while the Lua state
  // can still collect them, so the count falls from 3 to 0.
  ShutdownRegistry::RunAll();
  EXPECT_EQ(alive(), 0);
  env.Tick();
  env.Dispose();
}

TEST_F(ComponentShutdown, AnEntryThatFailsDoesNotStopTheOthers) {
  engine::LogCapture log;
  ShutdownRegistry::Register("first", [] { throw std::runtime_error("entry failed"); });
  ShutdownRegistry::Register("second", [] { Order().push_back("second"); });
  ShutdownRegistry::RunAll();
  EXPECT_EQ(Order(), std::vector<std::string>{"second"});
  EXPECT_TRUE(log.Contains("entry failed"));
}

}  // namespace
