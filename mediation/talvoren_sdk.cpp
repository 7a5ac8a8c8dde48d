#include "mediation/talvoren_sdk.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "mediation/internal.h"
#include "mediation/ostrel_thread_pump.h"
#include "mediation/startup_hook.h"
#include "platform/engine/application.h"
#include "platform/engine/destroy.h"
#include "platform/engine/error.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/sync_context.h"

namespace Talvoren::Mediation {
namespace {

namespace eng = platform::engine;

// Static state, made on first use (in practice by the start-up hook). What
// other threads read is atomic; engine objects are touched on the main
// thread only.
struct SdkState {
  TalvorenPlatformBridgePtr Bridge = TalvorenPlatformBridgeFactory::Create();
  std::atomic<const eng::SynchronizationContext*> ostrelContext{nullptr};
  std::atomic<std::thread::id> ostrelThreadId{};
  std::mutex pendingActionsLock;  // the queue only; held for no action, log or other lock
  std::deque<Action> pendingActions;
  std::shared_ptr<eng::Behaviour> pump;  // the pump component; main thread only
  std::atomic<bool> pumpLive{false};     // kept by the main thread for the others
  std::atomic<bool> remakeAsked{false};  // a re-make waits in the engine's queue
  std::atomic<bool> isInitialized{false};  // written on the main thread only
};

SdkState& S() {
  static SdkState* s = new SdkState();
  return *s;
}

void RunGuarded(const Action& action) {
  eng::Guarded([&] {
    if (action) action();
  });
}

bool PendingEmpty() {
  auto& s = S();
  std::lock_guard<std::mutex> g(s.pendingActionsLock);
  return s.pendingActions.empty();
}

// Asks the main thread, through the engine's own queue, to make the pump
// again; at most one such request waits at a time.
void AskForRemake() {
  auto& s = S();
  if (s.remakeAsked.exchange(true, std::memory_order_acq_rel)) return;
  eng::SynchronizationContext::Post([] {
    S().remakeAsked.store(false, std::memory_order_release);
    Internal::EnsureOstrelThreadPump();
  });
}

}  // namespace

bool TalvorenSdk::IsOstrelThread() {
  auto id = S().ostrelThreadId.load(std::memory_order_acquire);
  return id != std::thread::id{} && id == std::this_thread::get_id();
}

void TalvorenSdk::DispatchToOstrelThread(Action action) {
  if (!action) return;
  auto& s = S();
  if (IsOstrelThread()) {
    RunGuarded(action);
    return;
  }
  if (auto* context = s.ostrelContext.load(std::memory_order_acquire)) {
    context->PostAsync([a = std::move(action)] { RunGuarded(a); });
    return;
  }
  {
    std::lock_guard<std::mutex> g(s.pendingActionsLock);
    s.pendingActions.push_back(std::move(action));
  }
  EnsureOstrelThreadPump();
}

void TalvorenSdk::CaptureOstrelSynchronizationContext() {
  auto& s = S();
  s.ostrelThreadId.store(std::this_thread::get_id(), std::memory_order_release);
  s.ostrelContext.store(eng::SynchronizationContext::Current(), std::memory_order_release);
  EnsureOstrelThreadPump();
}

void TalvorenSdk::EnsureOstrelThreadPump() {
  auto& s = S();
  if (!IsOstrelThread()) {
    if (s.pumpLive.load(std::memory_order_acquire)) return;
    if (auto* context = s.ostrelContext.load(std::memory_order_acquire)) {
      static const Action again = [] { EnsureOstrelThreadPump(); };  // made once, reused for every post
      context->PostAsync(again);
      return;
    }
    // No context: the pump is gone while work waits for it. Without this the
    // queued work would wait for ever.
    if (s.ostrelThreadId.load(std::memory_order_acquire) != std::thread::id{}) AskForRemake();
    return;
  }
  if (s.pump && !s.pump->destroyed()) return;
  if (!eng::Application::isPlaying()) return;
  auto go = eng::GameObject::Create(kOstrelThreadPumpName);
  go->set_hideFlags(eng::HideFlags(kOstrelThreadPumpHideFlags));
  eng::DontDestroyOnLoad(go);
  s.pump = go->AddComponent<OstrelThreadPump>();
  s.pumpLive.store(true, std::memory_order_release);
}

TalvorenPlatformBridgePtr TalvorenSdk::GetBridge() { return S().Bridge; }

bool TalvorenSdk::IsInitialized() { return S().isInitialized.load(std::memory_order_acquire); }

namespace {

void FailInit(const ErrorCallback& onFailure, const char* message) {
  Internal::ClearConfig();
  auto error = std::make_shared<const TalvorenError>(std::string(TalvorenErrorCodes::InvalidConfig),
                                                     std::string(message));
  eng::Log::Error(error->ToString());
  Internal::DispatchToOstrelThread([onFailure, error] {
    if (onFailure) onFailure(error);
  });
}

}  // namespace

void TalvorenSdk::Init(TalvorenAdConfigPtr config, InitSuccessCallback onSuccess, ErrorCallback onFailure) {
  auto& s = S();
  if (s.isInitialized.load(std::memory_order_acquire)) {
    eng::Log::Info("[Talvoren] Initialize called, but SDK is already initialized.");
    DispatchToOstrelThread([onSuccess] {
      if (onSuccess) onSuccess(TalvorenInitResult::AlreadyInitialized());
    });
    return;
  }
  if (!config) {
    FailInit(onFailure, TalvorenErrorMessages::ConfigMissing);
    return;
  }
  auto options = Internal::ToPlatformOptions(*config);
  if (!options) {
    FailInit(onFailure, TalvorenErrorMessages::ConfigNotMapped);
    return;
  }
  Internal::ApplyConfig(config);
  auto successHandler = [onSuccess](TalvorenInitResultPtr result) {
    DispatchToOstrelThread([onSuccess, result] {
      S().isInitialized.store(result && result->Success(), std::memory_order_release);
      if (onSuccess) onSuccess(result ? result : TalvorenInitResult::Ok("bridge_returned_null"));
    });
  };
  auto failureHandler = [onFailure](TalvorenErrorPtr error) {
    DispatchToOstrelThread([onFailure, error] {
      S().isInitialized.store(false, std::memory_order_release);
      if (onFailure)
        onFailure(error ? error
                        : std::make_shared<const TalvorenError>(std::string(TalvorenErrorCodes::BridgeError),
                                                                std::string(TalvorenErrorMessages::InitializationFailed)));
    });
  };
  if (!s.Bridge) {
    // No bridge at all: answered as a bridge failure would be.
    failureHandler(nullptr);
    return;
  }
  s.Bridge->Initialize(std::move(options), successHandler, failureHandler);
}

std::string TalvorenSdk::GetVersion() {
  auto bridge = S().Bridge;
  if (!bridge) return "unknown";
  auto v = bridge->GetSdkVersion();
  return v ? *v : std::string("unknown");
}

TalvorenSdk::OstrelThreadPump::OstrelThreadPump() { executionBuffer.reserve(8); }

void TalvorenSdk::OstrelThreadPump::Awake() {
  if (auto go = gameObject()) eng::DontDestroyOnLoad(go);
}

void TalvorenSdk::OstrelThreadPump::Update() {
  auto& s = S();
  executionBuffer.clear();
  {
    std::lock_guard<std::mutex> g(s.pendingActionsLock);
    while (!s.pendingActions.empty()) {
      executionBuffer.push_back(std::move(s.pendingActions.front()));
      s.pendingActions.pop_front();
    }
  }
  for (auto& action : executionBuffer) {
    if (action) RunGuarded(action);
  }
  // Done actions end now rather than at the next frame; the capacity stays.
  executionBuffer.clear();
}

void TalvorenSdk::OstrelThreadPump::OnDestroy() {
  auto& s = S();
  if (s.pump.get() != this) return;
  s.pump.reset();
  s.pumpLive.store(false, std::memory_order_release);
  // Work queued and not yet drained is not lost: the next frame makes a new
  // pump, which drains it.
  if (!PendingEmpty()) AskForRemake();
}

}  // namespace Talvoren::Mediation

namespace Talvoren::Mediation {

void Internal::ResetDispatcherForTesting() {
  auto& s = S();
  s.ostrelThreadId.store(std::thread::id{}, std::memory_order_release);
  s.ostrelContext.store(nullptr, std::memory_order_release);
  std::deque<Action> dropped;
  {
    std::lock_guard<std::mutex> g(s.pendingActionsLock);
    dropped.swap(s.pendingActions);
  }
  s.pump.reset();
  s.pumpLive.store(false, std::memory_order_release);
  s.remakeAsked.store(false, std::memory_order_release);
  s.isInitialized.store(false, std::memory_order_release);
}

size_t Internal::PendingActionCount() {
  auto& s = S();
  std::lock_guard<std::mutex> g(s.pendingActionsLock);
  return s.pendingActions.size();
}

std::shared_ptr<TalvorenSdk::OstrelThreadPump> Internal::Pump() {
  return std::static_pointer_cast<TalvorenSdk::OstrelThreadPump>(S().pump);
}

std::function<void()> TalvorenStartupHook() {
  return [] { Internal::CaptureOstrelSynchronizationContext(); };
}

}  // namespace Talvoren::Mediation
