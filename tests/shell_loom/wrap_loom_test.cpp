// The dispatcher and the timer service seen from Lua.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "platform/face/wrap_engine.h"
#include "player_fixture.h"
#include "shell/loom.h"
#include "shell/timer_manager.h"
#include "shell/wrap_loom.h"
#include "tests/common/lua_script.h"

namespace App {
namespace {

using platform::engine::LogCapture;
using platform::engine::LogLevel;

class LoomFromLua : public testing::PlayerTest {
 protected:
  void SetUp() override {
    testing::PlayerTest::SetUp();
    platform::face::WrapEngine(registry_);
    WrapLoom(registry_);
    WrapTimerManager(registry_);
    ASSERT_EQ(registry_.Problems(), std::vector<std::string>{});
    registry_.Install(env_);
  }
  void TearDown() override {
    TimerManager::SetInstance(nullptr);
    testing::PlayerTest::TearDown();
    env_.Dispose();
  }

  void Run(const std::string& code) { lua_script::Run(env_, code); }
  std::string ErrorOf(const std::string& code) { return lua_script::ErrorOf(env_, code); }

  platform::lua::Registry registry_;
  platform::lua::Env env_;
};

TEST_F(LoomFromLua, QueuesBothFormsAndReadsItsSettings) {
  Run(R"(
    assert(App.Loom.Current ~= nil)
    assert(App.Loom.Current == App.Loom.Current)
    assert(App.Loom.maxThreads == 8)
    App.Loom.maxThreads = 4
    assert(App.Loom.maxThreads == 4)
    App.Loom.maxThreads = 8
    order = {}
    App.Loom.QueueOnMainThread(function() order[#order + 1] = "later" end, 0.15)
    App.Loom.QueueOnMainThread(function() order[#order + 1] = "now" end)
  )");
  Step();
  Run(R"(assert(table.concat(order, ",") == "now", table.concat(order, ",")))");
  Step();
  Run(R"(assert(table.concat(order, ",") == "now,later", table.concat(order, ",")))");
}

TEST_F(LoomFromLua, RefusesWhatItCannotDo) {
  EXPECT_NE(ErrorOf("App.Loom.QueueOnMainThread(nil)").find("action is missing"), std::string::npos);
  EXPECT_NE(ErrorOf("App.Loom.maxThreads = 0").find("at least 1"), std::string::npos);
  EXPECT_NE(ErrorOf("App.Loom.RunAsync(function() end)").find("cannot run on a worker thread"), std::string::npos);
  EXPECT_EQ(Loom::numThreads(), 0);
  // A missing job is handed out and dropped on the worker, without a result.
  Run("assert(select('#', App.Loom.RunAsync(nil)) == 0)");
  for (int i = 0; i < 5000 && Loom::numThreads() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(Loom::numThreads(), 0);
}

TEST_F(LoomFromLua, ScriptErrorInAQueuedActionReachesTheLog) {
  LogCapture log;
  Run(R"(
    ran = 0
    App.Loom.QueueOnMainThread(function() error("queued action broke") end)
    App.Loom.QueueOnMainThread(function() ran = ran + 1 end)
  )");
  Step();
  auto errors = log.Texts(LogLevel::Exception);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("queued action broke"), std::string::npos);
  Run("App.Loom.QueueOnMainThread(function() ran = ran + 10 end)");
  Step();
  Run("assert(ran == 10, ran)");
}

TEST_F(LoomFromLua, ClearAndDelayedQueueItem) {
  Run(R"(
    ran = false
    App.Loom.QueueOnMainThread(function() ran = true end)
    App.Loom.Current:Clear()
    local item = App.Loom.DelayedQueueItem()
    assert(item.time == 0 and item.action == nil)
    item.time = 2.5
    local called = false
    item.action = function() called = true end
    item.action()
    assert(item.time == 2.5 and called)
  )");
  Step(2);
  Run("assert(ran == false)");
}

TEST_F(LoomFromLua, TimersFromScripts) {
  auto tm = platform::engine::GameObject::Create("Game")->AddComponent<TimerManager>();
  TimerManager::SetInstance(tm);
  Run(R"(
    local T = App.TimerManager.Instance
    frames, once = 0, 0
    frame_task = T:Frame(function() frames = frames + 1 end)
    once_task = T:Delay(function() once = once + 1 end, -1)
    assert(frame_task.Frame and not frame_task.Over)
    assert(T:Loop(nil, 1) == nil and T:Delay(nil, 1) == nil and T:Frame(nil) == nil)
  )");
  Step(2);
  Run(R"(
    assert(frames == 2, frames)
    assert(once == 1 and once_task.Over)
    local T = App.TimerManager.Instance
    T:Remove(frame_task)
    T:Stop()
    T:Begin()
  )");
  Step();
  Run("assert(frames == 2, frames)");
  EXPECT_EQ(tm->count(), 0u);
}

TEST_F(LoomFromLua, TimerTaskMadeByAScriptIsNeverListed) {
  auto tm = platform::engine::GameObject::Create("Game")->AddComponent<TimerManager>();
  TimerManager::SetInstance(tm);
  Run(R"(
    k = 0
    local t = App.TimerTask(function() k = k + 1 end, 0.5, false)
    assert(not t.Frame)
    t:Tick(0.25)
    t:Tick(0.5)
    t:Tick(1)
    assert(k == 2 and t.Over)  -- ticked by hand, a one-shot task fires whenever due
    local f = App.TimerTask(function() k = k + 100 end, -1, true)
    assert(f.Frame)
    f:Clear()
    f:Tick(1)
    assert(k == 2)
  )");
  EXPECT_EQ(tm->count(), 0u);
}

}  // namespace
}  // namespace App
