#include "shell/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/web_request.h"
#include "platform/java/android_log.h"
#include "platform/java/interop.h"
#include "platform/java/java_registry.h"
#include "shell/loom.h"
#include "shell/resource_manager.h"
#include "shell/shutdown_registry.h"
#include "shell/timer_manager.h"

namespace App {
namespace {

namespace eng = platform::engine;
namespace java = platform::java;
namespace fs = std::filesystem;
using eng::GameObject;
using eng::LogCapture;
using eng::LogLevel;
using eng::RuntimePlatform;

// Index of the first message that starts with `prefix`, or -1.
int IndexOf(const std::vector<std::string>& texts, const std::string& prefix) {
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i].rfind(prefix, 0) == 0) return int(i);
  return -1;
}

class GameTest : public testing::AppTest {
 protected:
  void PackDefault(const std::string& main = "started = (started or 0) + 1") {
    PackGame({{"main", main}, {"game.util", "return { answer = 42 }"}}, testing::IndexJson(1, 2, 10));
  }
  std::shared_ptr<Game> MakeGame() {
    go_ = GameObject::Create("Game");
    return go_->AddComponent<Game>();
  }
  // Runs `code` in the game's environment and returns the global `out`.
  std::string Eval(Game& game, const std::string& expr) {
    game.RunLua("out = tostring(" + expr + ")");
    lua_State* L = game.luaenv()->L();
    lua_getglobal(L, "out");
    std::string v = lua_tostring(L, -1);
    lua_pop(L, 1);
    return v;
  }
  std::shared_ptr<GameObject> go_;
};

TEST_F(GameTest, OffAndroidTheWholeStartRunsInTheStartCallback) {
  PackDefault();
  LogCapture log;
  auto game = MakeGame();
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"===> Game.Awake"});
  player_->Step();
  ASSERT_TRUE(game->luaenv());
  EXPECT_EQ(Eval(*game, "started"), "1");
  EXPECT_EQ(Eval(*game, "require('game.util').answer"), "42");
  EXPECT_EQ(Game::Instance(), game);
  EXPECT_EQ(TimerManager::Instance(), go_->GetComponent<TimerManager>());
  EXPECT_EQ(eng::WebRequest::ConnectionLimit(), 32);
  EXPECT_EQ(game->loom(), Loom::Current());
  EXPECT_TRUE(platform::tween::Tweens::initialized());
  auto tween = platform::tween::Tweens::settings();
  EXPECT_TRUE(tween.recycleAllByDefault);
  EXPECT_FALSE(tween.useSafeMode);
  EXPECT_EQ(tween.logBehaviour, platform::tween::LogBehaviour::Default);

  auto texts = log.Texts();
  std::vector<int> order = {IndexOf(texts, "===> Game.Awake"), IndexOf(texts, "===> Game.Start"),
                            IndexOf(texts, "Streaming index.txt 1.2.10"), IndexOf(texts, "Load index.txt fail: ")};
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) && order.front() == 0) << ::testing::PrintToString(texts);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << ::testing::PrintToString(texts);

  // The Android log calls go through the interop, which does nothing here.
  std::vector<std::string> calls;
  for (auto& c : java::Interop::RecordedCalls())
    if (c.className == java::kAndroidLogClass)
      calls.push_back(c.kind + " " + c.member + (c.args.size() == 2 ? " " + c.args[1].AsString() : ""));
  EXPECT_EQ(calls, (std::vector<std::string>{"class ", "static e ===> Game.Awake Native", "release ", "class ",
                                             "static e ===> Game.Start Native", "release "}));
}

TEST_F(GameTest, OnAndroidTheScriptHostStartsWhenTheIndexRequestCompletes) {
  PackDefault();
  Configure(RuntimePlatform::Android);
  java::RegisterAndroidLog();
  java::AndroidLog::SetStderr(false);
  LogCapture log;
  java::AndroidLogCapture logcat;
  auto game = MakeGame();
  player_->Step();
  EXPECT_FALSE(game->luaenv());
  EXPECT_EQ(Game::Instance(), game);
  for (int i = 0; i < 5 && !game->luaenv(); ++i) player_->Step();
  ASSERT_TRUE(game->luaenv());
  EXPECT_EQ(Eval(*game, "started"), "1");
  // The markers go to the Android log; a clean start logs no engine error.
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(logcat.Lines(),
            (std::vector<std::string>{"E/Ostrel: ===> Game.Awake Native", "E/Ostrel: ===> Game.Start Native"}));
  java::AndroidLog::SetStderr(true);
  EXPECT_EQ(java::JavaRegistry::OpenHandles(java::kAndroidLogClass), 0);
}

TEST_F(GameTest, EntryChunkFailuresAreLoggedAndTheEnvironmentLivesOn) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> modules;
    const char* fragment;
  } cases[] = {
      {"no main", {{"other", "x = 1"}}, "main"},
      {"script error", {{"main", "error('broken main')"}}, "broken main"},
  };
  for (auto& c : cases) {
    PackGame(c.modules, testing::IndexJson(1, 2, 10));
    LogCapture log;
    auto game = MakeGame();
    player_->Step();
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].rfind("===> Game.Start Catch Exception: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find('\n'), std::string::npos) << errors[0];  // then the stack trace
    ASSERT_TRUE(game->luaenv()) << c.name;
    player_->Step(3);  // ticked every frame
    EXPECT_EQ(Eval(*game, "1 + 1"), "2");
    eng::DestroyImmediate(go_);
    ResourceManager::Clear();
  }
}

TEST_F(GameTest, AMissingMapBundleGivesOneErrorAndNoScript) {
  for (auto p : {RuntimePlatform::LinuxPlayer, RuntimePlatform::Android}) {
    PackDefault();
    fs::remove(StreamingDir() / "assets" / "res2ab.ab");
    Configure(p);
    java::RegisterAndroidLog();
    LogCapture log;
    auto game = MakeGame();
    player_->Step(6);
    EXPECT_FALSE(game->luaenv());
    std::vector<std::string> failures;
    for (auto& [level, text] : log.Entries())
      if (level == LogLevel::Error || level == LogLevel::Exception)
        failures.push_back(text);
    ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(failures);
    if (p != RuntimePlatform::Android) {
      EXPECT_EQ(failures[0].rfind("===> Game.Start Outer Catch Exception: ", 0), 0u) << failures[0];
    }
    EXPECT_THROW(game->RunLua("x = 1"), std::logic_error);
    eng::DestroyImmediate(go_);
  }
}

TEST_F(GameTest, RunLuaWithoutAScriptHostIsAClearError) {
  auto detached = eng::MakeObject<Game>();
  try {
    detached->RunLua("x = 1");
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Game.RunLua: the script host has not started");
  }
  PackDefault();
  auto game = MakeGame();
  player_->Step();
  game->RunLua("x = 1");
  eng::DestroyImmediate(go_);
  EXPECT_THROW(game->RunLua("x = 1"), std::logic_error);
}

// A component kind that holds script references, as the components layer
// registers them.
class ScriptHolder : public eng::Behaviour {
 public:
  std::function<void()> onDestroy;
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

TEST_F(GameTest, ShutdownRunsInItsOrder) {
  PackDefault("App.Game.gamePauseDelegate:Add(function() paused = true end)");
  auto game = MakeGame();
  player_->Step();
  ASSERT_TRUE(game->luaenv());
  auto env = game->luaenv();
  ResourceManager::AddSearchPath("/somewhere/");

  std::vector<std::string> steps;
  bool queuedRan = false;
  Loom::QueueOnMainThread([&] { queuedRan = true; });
  Loom::QueueOnMainThread([&] { queuedRan = true; }, 0.05f);
  int timerCalls = 0;
  auto task = TimerManager::Instance()->Frame([&] { ++timerCalls; });
  Game::gameQuitDelegate().Add([] {});
  Game::gameDestroyDelegate().Add([&] {
    steps.push_back("destroy event");
    EXPECT_EQ(TimerManager::Instance()->count(), 1u);
    EXPECT_FALSE(ResourceManager::SearchPaths().empty());
    EXPECT_TRUE(platform::tween::Tweens::initialized());
  });
  auto holderGo = GameObject::Create("holder");
  auto holder = holderGo->AddComponent<ScriptHolder>();
  holder->onDestroy = [&] {
    steps.push_back("holder destroyed");
    EXPECT_FALSE(env->IsDisposed());
  };
  ShutdownRegistry::Register("ScriptHolder", [&] {
    steps.push_back("release callbacks");
    EXPECT_EQ(TimerManager::Instance()->count(), 0u);
    EXPECT_TRUE(ResourceManager::SearchPaths().empty());
    EXPECT_FALSE(platform::tween::Tweens::initialized());
    EXPECT_TRUE(Game::gamePauseDelegate().empty());
    EXPECT_TRUE(Game::gameQuitDelegate().empty());
    EXPECT_TRUE(Game::gameDestroyDelegate().empty());
    for (auto& h : eng::Object::FindObjectsOfType<ScriptHolder>()) eng::DestroyImmediate(h);
  });

  LogCapture log;
  eng::DestroyImmediate(go_);
  EXPECT_EQ(steps, (std::vector<std::string>{"destroy event", "release callbacks", "holder destroyed"}));
  EXPECT_TRUE(env->IsDisposed());
  EXPECT_EQ(log.Count("All assets unloaded successfully"), 1u);
  EXPECT_EQ(Game::Instance(), game);  // kept after shutdown
  player_->Step(3);
  EXPECT_FALSE(queuedRan);
  EXPECT_EQ(timerCalls, 0);
  EXPECT_FALSE(task->Over());
}

TEST_F(GameTest, AnErrorOfADestroyHandlerEndsTheShutdownThere) {
  PackDefault();
  auto game = MakeGame();
  player_->Step();
  Game::gameDestroyDelegate().Add([] { throw std::runtime_error("handler failed"); });
  LogCapture log;
  eng::DestroyImmediate(go_);
  EXPECT_TRUE(log.Contains("handler failed"));
  EXPECT_FALSE(log.Contains("All assets unloaded successfully"));
  EXPECT_FALSE(game->luaenv()->IsDisposed());
  EXPECT_FALSE(Game::gameDestroyDelegate().empty());
  game->luaenv()->Dispose();
}

TEST_F(GameTest, ShutdownAfterAnEarlyFailurePassesOverWhatNeverCameToBe) {
  // Android without its log class: the creation callback fails at once.
  Configure(RuntimePlatform::Android);
  {
    LogCapture log;
    auto game = MakeGame();
    player_->Step(2);
    EXPECT_FALSE(Game::Instance());
    EXPECT_FALSE(TimerManager::Instance());
    EXPECT_TRUE(log.Contains("java.lang.ClassNotFoundException: android.util.Log"));
    eng::DestroyImmediate(go_);
    EXPECT_EQ(log.Count("All assets unloaded successfully"), 1u);
    EXPECT_FALSE(game->luaenv());
  }
  // Only the second Android call fails: the start ends before the timers.
  auto cls = std::make_shared<java::JavaClassImpl>();
  cls->Static("e", [](const java::Args& args) -> java::Value {
    if (args[1].AsString() == "===> Game.Start Native") throw java::JavaException("java.lang.RuntimeException: no log");
    return int32_t(0);
  });
  java::JavaRegistry::Register(java::kAndroidLogClass, cls);
  LogCapture log;
  auto game = MakeGame();
  player_->Step(2);
  EXPECT_TRUE(log.Contains("no log"));
  EXPECT_FALSE(log.Contains("Outer Catch"));
  EXPECT_FALSE(Game::Instance());
  EXPECT_FALSE(go_->GetComponent<TimerManager>());
  EXPECT_EQ(java::JavaRegistry::OpenHandles(java::kAndroidLogClass), 0);
  eng::DestroyImmediate(go_);
  EXPECT_EQ(log.Count("All assets unloaded successfully"), 1u);
}

TEST_F(GameTest, ScriptsReachGameAndHotupdate) {
  PackDefault();
  auto game = MakeGame();
  player_->Step();
  game->RunLua(R"(
    local G = App.Game
    assert(G.Instance ~= nil)
    G.Instance:RunLua("ranInside = true")
    assert(ranInside)
    local n = 0
    local f = function() n = n + 1 end
    G.gameQuitDelegate:Add(f)
    G.gameQuitDelegate:Add(f)
    G.gameQuitDelegate:Remove(f)
    quitCount = function() return n end
    local ok, err = pcall(function() G():RunLua("x = 1") end)
    assert(not ok and tostring(err):find("has not started"), tostring(err))

    local idx = App.Hotupdate.Index()
    assert(idx.mainVersion == nil)
    idx.mainVersion = "3"
    assert(idx.mainVersion == "3")
    assert(App.Hotupdate() ~= nil)
    checked = 0
    App.Hotupdate.Run(function() checked = checked + 1 end)
  )");
  EXPECT_EQ(Eval(*game, "checked"), "1");
  player_->Quit();
  EXPECT_EQ(Eval(*game, "quitCount()"), "1");
  Game::SetInstance(nullptr);
  EXPECT_EQ(Eval(*game, "App.Game.Instance"), "nil");
  game->RunLua("App.Game.Instance = nil");
}

}  // namespace
}  // namespace App
