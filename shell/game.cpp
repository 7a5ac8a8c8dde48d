#include "shell/game.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/engine/error.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/web_request.h"
#include "platform/face/wrap_engine.h"
#include "platform/face/wrap_ui.h"
#include "platform/java/java_class.h"
#include "platform/lua/rapidjson_module.h"
#include "shell/hotupdate.h"
#include "shell/loom.h"
#include "shell/resource_manager.h"
#include "shell/shutdown_registry.h"
#include "shell/timer_manager.h"
#include "shell/wrap_game.h"

namespace App {
namespace {

namespace eng = platform::engine;

std::shared_ptr<Game>& InstanceSlot() {
  static std::shared_ptr<Game> instance;
  return instance;
}

std::vector<Game::Bindings>& ExtraBindings() {
  static std::vector<Game::Bindings> list;
  return list;
}

// "===> Game.Awake Native" and the like, through android.util.Log.e. The
// class handle is released also when the call fails; the failure goes on to
// the caller.
void AndroidLogError(const std::string& message) {
  platform::java::JavaClass log("android.util.Log");
  struct ReleaseOnExit {
    platform::java::JavaClass& cls;
    ~ReleaseOnExit() { cls.Release(); }
  } release{log};
  (void)log.CallStatic<int32_t>("e", kAndroidLogTag, message);
}

// The caught error as the start-up logs it: prefix, message, line feed, stack.
void LogStartFailure(std::string_view prefix, std::exception_ptr error) {
  std::string message = "unknown error", stack;
  try {
    std::rethrow_exception(error);
  } catch (const eng::TracedError& e) {
    message = e.what();
    stack = e.stack_trace();
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  eng::Log::Error(std::string(prefix) + message + "\n" + stack);
  eng::NoteCaughtError();
}

void Raise(const Game::LifecycleEvent& ev) {
  if (!ev.empty()) ev.Invoke();
}

}  // namespace

void Game::AddBindings(Bindings bindings) {
  if (bindings) ExtraBindings().push_back(std::move(bindings));
}

void Game::ClearBindings() { ExtraBindings().clear(); }

void Game::DeclareBindings(platform::lua::Registry& r) {
  platform::face::WrapEngine(r);
  platform::face::WrapUI(r);
  WrapShell(r);
  for (auto& b : ExtraBindings()) b(r);
}

Game::Game() = default;
Game::~Game() = default;

std::shared_ptr<Game> Game::Instance() { return InstanceSlot(); }
void Game::SetInstance(std::shared_ptr<Game> instance) { InstanceSlot() = std::move(instance); }

Game::LifecycleEvent& Game::gameResumeDelegate() {
  static LifecycleEvent ev;
  return ev;
}
Game::LifecycleEvent& Game::gamePauseDelegate() {
  static LifecycleEvent ev;
  return ev;
}
Game::LifecycleEvent& Game::gameQuitDelegate() {
  static LifecycleEvent ev;
  return ev;
}
Game::LifecycleEvent& Game::gameDestroyDelegate() {
  static LifecycleEvent ev;
  return ev;
}

void Game::RunLua(std::string_view s) {
  if (!luaenv_) throw std::logic_error("Game.RunLua: the script host has not started");
  if (luaenv_->IsDisposed()) throw std::logic_error("Game.RunLua: the script host has shut down");
  luaenv_->DoString(s, "chunk");
}

void Game::Awake() {
  eng::Log::Info("===> Game.Awake");
  try {
    AndroidLogError("===> Game.Awake Native");
  } catch (...) {
    startup_ = Startup::Failed;
    throw;
  }
}

void Game::Start() {
  eng::Log::Info("===> Game.Start");
  // Outside the handler below: a failure here ends the start.
  try {
    AndroidLogError("===> Game.Start Native");
  } catch (...) {
    startup_ = Startup::Failed;
    throw;
  }
  try {
    eng::WebRequest::SetConnectionLimit(32);
    auto self = std::static_pointer_cast<Game>(shared_from_this());
    SetInstance(self);
    auto go = gameObject();
    if (!go) throw std::logic_error("Game is on no scene object");
    auto timers = go->AddComponent<TimerManager>();
    if (!timers) throw std::logic_error("cannot add the timer service to " + go->name());
    TimerManager::SetInstance(timers);
    std::weak_ptr<Game> weak = self;
    Hotupdate::Run([weak] {
      // The root may be gone before the web request of the check completes.
      if (auto game = weak.lock(); game && !game->destroyed()) game->OnVersionChecked();
    });
  } catch (...) {
    startup_ = Startup::Failed;
    LogStartFailure("===> Game.Start Outer Catch Exception: ", std::current_exception());
  }
}

void Game::OnVersionChecked() {
  // No handler of its own: a failure reaches whoever called the continuation.
  try {
    ResourceManager::Init();
  } catch (...) {
    startup_ = Startup::Failed;
    throw;
  }
  try {
    StartLua();
    startup_ = Startup::Done;
  } catch (...) {
    startup_ = Startup::Failed;
    LogStartFailure("===> Game.Start Catch Exception: ", std::current_exception());
  }
}

void Game::StartLua() {
  platform::tween::Tweens::Init(true, false, platform::tween::LogBehaviour::Default);
  loom_ = Loom::Current();
  luaenv_ = std::make_shared<platform::lua::Env>();
  registry_ = std::make_unique<platform::lua::Registry>();
  DeclareBindings(*registry_);
  registry_->Install(*luaenv_);
  luaenv_->RegisterBuiltin("rapidjson", platform::lua::OpenRapidJson);
  luaenv_->AddLoader([](const std::string& name) { return ResourceManager::GetLua(name); });
  luaenv_->DoString("require 'main'", "chunk");
}

void Game::Update() {
  if (luaenv_) luaenv_->Tick();
}

void Game::OnApplicationPause(bool paused) { Raise(paused ? gamePauseDelegate() : gameResumeDelegate()); }

void Game::OnApplicationQuit() { Raise(gameQuitDelegate()); }

void Game::OnDestroy() { Shutdown(); }

void Game::Shutdown() {
  // A handler's error ends the shutdown here, as it ends any engine callback.
  Raise(gameDestroyDelegate());
  // Steps whose object never came to be (a start-up that stopped early) are
  // passed over.
  if (loom_) loom_->Clear();
  if (auto timers = TimerManager::Instance()) timers->Clear();
  ResourceManager::Clear();
  platform::tween::Tweens::KillAll(false);
  platform::tween::Tweens::Clear(true);
  gamePauseDelegate().Clear();
  gameResumeDelegate().Clear();
  gameDestroyDelegate().Clear();
  gameQuitDelegate().Clear();
  RelaseLuaCallbacks();
  if (luaenv_ && !luaenv_->IsDisposed()) {
    luaenv_->Tick();
    luaenv_->Dispose();
  }
}

void Game::RelaseLuaCallbacks() { ShutdownRegistry::RunAll(); }

}  // namespace App
