/*
 * Turns the runtime's ad calls into static calls on the library's Java class, and the library's
 * listener answers into callbacks queued for the main thread. A load hands its listener to Java
 * before the ad's id is known, so the listener holds an early answer until Arm or
 * FinishWithoutHandle settles it. The map of waiting loads and the listeners' stages share
 * loadCallbacksLock; a delivery is built under that lock and dispatched after it is released.
 * Exceptions from the Java calls are caught here and end as failure callbacks, false or a stand-by
 * text.
 */
#include "mediation/android/android_talvoren_bridge.h"

#include <atomic>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "mediation/internal.h"
#include "platform/engine/log.h"
#include "platform/java/java_proxy.h"
#include "platform/java/value.h"

namespace Talvoren::Mediation {
namespace {

namespace eng = platform::engine;
namespace jv = platform::java;

// An empty action is dropped, so callers can pass on a missing callback or an empty delivery
// without testing it first.
void Dispatch(Action action) {
  if (action) Internal::DispatchToOstrelThread(std::move(action));
}

std::string Text(const NullableText& t) { return t.value_or(std::string()); }

// Dispatches a failure made here for `onFailure`.
void Fail(const ErrorCallback& onFailure, const char* code, std::string message) {
  if (!onFailure) return;
  auto error = std::make_shared<const TalvorenError>(std::string(code), std::move(message));
  Dispatch([onFailure, error] { onFailure(error); });
}

// A null or empty code gives the fallback, so on a load onError(null, "x") is reported as
// AndroidError with the message "x"; a non-empty code is passed on as it stands.
std::string ErrorCode(const jv::Value& code, const char* fallback) {
  auto c = code.IsNone() ? std::optional<std::string>() : code.AsOptString();
  return c && !c->empty() ? *c : std::string(fallback);
}

}  // namespace

std::string TalvorenAdTypeName(TalvorenAdType type) {
  switch (type) {
    case TalvorenAdType::RewardVideo: return "RewardVideo";
    case TalvorenAdType::Interstitial: return "Interstitial";
    case TalvorenAdType::Banner: return "Banner";
    case TalvorenAdType::Splash: return "Splash";
    case TalvorenAdType::ExpressFeed: return "ExpressFeed";
    case TalvorenAdType::NativeFeed: return "NativeFeed";
  }
  return std::to_string(static_cast<int32_t>(type));
}

// The listener of one start. It answers once: the library's first answer,
// or the bridge's own failure when the start call broke before any answer.
class AndroidTalvorenBridge::AndroidInitCallback final : public jv::JavaProxy {
 public:
  static constexpr const char* ListenerInterface = kLoadListenerInterface;

  AndroidInitCallback(Action success, ErrorCallback failure)
      : JavaProxy(ListenerInterface), success_(std::move(success)), failure_(std::move(failure)) {}

  // True for the first caller only.
  bool Claim() { return !answered_.exchange(true, std::memory_order_acq_rel); }
  const ErrorCallback& failure() const { return failure_; }

 protected:
  jv::Value OnInvoke(const std::string& method, const jv::Args& args) override {
    if (method == "onSuccess" && args.empty()) {
      // The start counts as answered even when success_ is empty: the claim is taken first, then
      // Dispatch drops the empty action.
      if (Claim()) Dispatch(success_);
      return {};
    }
    if (method == "onError" && args.size() == 2) {
      auto error = std::make_shared<const TalvorenError>(ErrorCode(args[0], TalvorenErrorCodes::AndroidInitFailed),
                                                         args[1].IsNone() ? std::string() : args[1].AsString());
      // Claim must stay on the left of the test. The other way round, a start without a failure
      // callback would remain unanswered after an error and accept a later answer.
      if (Claim() && failure_) Dispatch([f = failure_, error] { f(error); });
      return {};
    }
    return JavaProxy::OnInvoke(method, args);
  }

 private:
  const Action success_;
  const ErrorCallback failure_;
  // Atomic because the library's thread and the catch block of Initialize may both try to claim
  // the answer; the exchange lets exactly one of them see false.
  std::atomic<bool> answered_{false};
};

// Relaxed order is enough for this counter, since no other data is published through it.
std::atomic<int> g_liveLoadListeners{0};

// The listener of one load. Its stage and held answer change only under its
// owner's loadCallbacksLock; what must be delivered is dispatched after.
class AndroidTalvorenBridge::AndroidLoadCallback final : public jv::JavaProxy {
 public:
  // Unarmed means that the id is not known yet and an answer is held back. Armed means that the
  // listener is in the owner's map and its next answer is delivered. Finished is final, and later
  // answers are dropped.
  enum class Stage { Unarmed, Armed, Finished };
  // The default value is a failure with empty texts; FinishWithoutHandle uses it to close a
  // listener whose delivery is thrown away.
  struct Held {
    bool success = false;
    std::string code, message;
  };

  AndroidLoadCallback(std::weak_ptr<AndroidTalvorenBridge> owner, NullableText handleId, Action success,
                      ErrorCallback failure)
      : JavaProxy(kLoadListenerInterface),
        owner_(std::move(owner)),
        handleId_(std::move(handleId)),
        success_(std::move(success)),
        failure_(std::move(failure)) {
    g_liveLoadListeners.fetch_add(1, std::memory_order_relaxed);
  }
  ~AndroidLoadCallback() override { g_liveLoadListeners.fetch_sub(1, std::memory_order_relaxed); }

  // Caller holds the owner's lock.
  void SetHandle(const TalvorenPlatformAdHandlePtr& handle) {
    if (handle) handleId_ = handle->DebugId();
  }
  void SetSuccessCallback(Action callback) { success_ = std::move(callback); }

  // Arms the listener and records it, or, when it already holds an answer,
  // finishes it and gives back the delivery of that answer.
  Action Arm(AndroidTalvorenBridge& owner, const TalvorenPlatformAdHandlePtr& handle, Action success) {
    std::lock_guard<std::mutex> g(owner.loadCallbacksLock);
    SetHandle(handle);
    SetSuccessCallback(std::move(success));
    if (stage_ != Stage::Unarmed) return {};
    // No answer yet, the usual case. The stage and the map entry change under one lock, so an
    // answer from another thread sees either Unarmed and is held, or Armed and finds its entry.
    if (!held_) {
      stage_ = Stage::Armed;
      owner.loadCallbacks[handle->DebugId()] = std::static_pointer_cast<AndroidLoadCallback>(shared_from_this());
      return {};
    }
    // The library answered before the load call's id was processed. The listener never enters the
    // map, and the caller dispatches the returned action once the lock is free.
    return Finish(*held_);
  }

  // The load call ended without an id: gives back the held failure's
  // delivery, or an empty action when the bridge must answer itself.
  Action FinishWithoutHandle(AndroidTalvorenBridge& owner, bool* answered) {
    std::lock_guard<std::mutex> g(owner.loadCallbacksLock);
    *answered = stage_ == Stage::Finished;
    // Already finished means that the answer went out earlier; the empty action together with
    // *answered = true tells the caller to stay silent.
    if (stage_ == Stage::Finished) return {};
    // Only a held failure can be used here. A held success has no handle to hand over, so it falls
    // through, *answered stays false and the bridge reports its own error.
    if (held_ && !held_->success) {
      *answered = true;
      return Finish(*held_);
    }
    // Called for its side effects: it sets the stage to Finished and clears both callbacks, so an
    // answer that comes later finds nothing to deliver.
    Finish(Held{});
    return {};
  }

 protected:
  jv::Value OnInvoke(const std::string& method, const jv::Args& args) override {
    if (method == "onSuccess" && args.empty()) {
      Answer(Held{true, {}, {}});
      return {};
    }
    if (method == "onError" && args.size() == 2) {
      Answer(Held{false, ErrorCode(args[0], TalvorenErrorCodes::AndroidError),
                  args[1].IsNone() ? std::string() : args[1].AsString()});
      return {};
    }
    return JavaProxy::OnInvoke(method, args);
  }

 private:
  void Answer(Held answer) {
    // The strong reference keeps the bridge, and with it the mutex locked below, alive until this
    // method returns. Once the bridge is gone, the answer is dropped.
    auto owner = owner_.lock();
    if (!owner) return;
    Action deliver;
    {
      std::lock_guard<std::mutex> g(owner->loadCallbacksLock);
      if (stage_ == Stage::Finished) return;
      if (stage_ == Stage::Unarmed) {
        if (!held_) held_ = std::move(answer);  // the first answer wins
        return;
      }
      if (handleId_) owner->EraseIfSame(*handleId_, this);
      deliver = Finish(answer);
    }
    Dispatch(std::move(deliver));
  }

  // Finished for good: the callbacks move into the one delivery, so the
  // library's hold on the proxy keeps no caller state alive.
  Action Finish(const Held& answer) {
    stage_ = Stage::Finished;
    // The delivery must be built before the callbacks are cleared, because Delivery copies them
    // from the members.
    Action deliver = Delivery(answer);
    success_ = nullptr;
    failure_ = nullptr;
    return deliver;
  }

  Action Delivery(const Held& answer) const {
    if (answer.success) return success_;
    if (!failure_) return {};
    auto error = std::make_shared<const TalvorenError>(answer.code, answer.message);
    return [f = failure_, error] { f(error); };
  }

  // Weak because the owner's map holds this listener strongly; a strong pointer back would make a
  // cycle that keeps both alive.
  const std::weak_ptr<AndroidTalvorenBridge> owner_;
  // Empty until Arm sets it from the handle; it is the key of this listener's entry in the owner's
  // map.
  NullableText handleId_;
  Action success_;
  ErrorCallback failure_;
  Stage stage_ = Stage::Unarmed;
  // Set only while Unarmed, by an answer that came before Arm; later answers in that stage do not
  // replace it.
  std::optional<Held> held_;
};

jv::JavaClass AndroidTalvorenBridge::BridgeClass() {
  {
    std::lock_guard<std::mutex> g(classLock);
    if (cachedBridgeClass) return *cachedBridgeClass;
  }
  // The look-up runs without the lock, so two first callers may both do it; each then stores its
  // result and the later one stays cached. A failed look-up is tried again on the next call.
  jv::JavaClass looked(kBridgeClassName);  // raises when the class is missing; nothing is stored then
  std::lock_guard<std::mutex> g(classLock);
  cachedBridgeClass = looked;
  return looked;
}

void AndroidTalvorenBridge::Initialize(std::shared_ptr<const TalvorenPlatformInitOptions> options,
                                       InitSuccessCallback onSuccess, ErrorCallback onFailure) {
  if (!options) {
    Fail(onFailure, TalvorenErrorCodes::AndroidInvalidOptions, TalvorenErrorMessages::OptionsMissing);
    return;
  }
  std::shared_ptr<AndroidInitCallback> listener;
  try {
    const auto& o = *options;
    // DataJson wins when it is not empty, otherwise CustomConfigJson is used, and empty text when
    // both are missing. For example, DataJson "" with CustomConfigJson "{}" sends "{}".
    std::string configJson = o.DataJson && !o.DataJson->empty() ? *o.DataJson : Text(o.CustomConfigJson);
    Action success;
    if (onSuccess) success = [onSuccess] { onSuccess(TalvorenInitResult::Ok("android_bridge")); };
    // Made before the class look-up, so a missing class is also reported through the claim in the
    // catch block.
    listener = std::make_shared<AndroidInitCallback>(std::move(success), onFailure);
    auto cls = BridgeClass();
    // The arguments are matched by position, and the five timeouts are neighbours, so swapping two
    // of them would go unnoticed here. Missing texts are sent as empty strings, not as null.
    cls.CallStatic("initializeAsyncWithTimeouts", o.GetAppIdString(), Text(o.Channel), Text(o.SubChannel), o.EnableLog,
                   Text(o.MediaName), Text(o.MediaKey), Text(o.TapClientId), configJson, o.ShakeEnabled,
                   o.InitTimeoutMs, o.ConfigTimeoutMs, o.BiddingTimeoutMs, o.WaterfallTimeoutMs,
                   o.AdNetworkTimeoutMs, listener);
  } catch (const std::exception& e) {
    eng::Log::Exception(e.what());
    // An answer the library already gave stands; the start is answered once.
    if (listener && !listener->Claim()) return;
    Fail(onFailure, TalvorenErrorCodes::AndroidException, e.what());
  }
}

// A null version gives "android-unknown" and an exception gives "android-error", so callers can
// tell the two apart.
NullableText AndroidTalvorenBridge::GetSdkVersion() {
  try {
    auto v = BridgeClass().CallStatic<std::optional<std::string>>("getSdkVersion");
    return v ? *v : std::string("android-unknown");
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Talvoren][Android] getSdkVersion failed: ") + e.what());
    return std::string("android-error");
  }
}

void AndroidTalvorenBridge::LoadRewardVideoAd(TalvorenAdRequestPtr request, AdHandleCallback onSuccess,
                                              ErrorCallback onFailure) {
  LoadAdInternal(TalvorenAdType::RewardVideo, std::move(request), std::move(onSuccess), std::move(onFailure));
}

void AndroidTalvorenBridge::LoadAdInternal(TalvorenAdType adType, TalvorenAdRequestPtr request,
                                           AdHandleCallback onSuccess, ErrorCallback onFailure) {
  if (!request) {
    Fail(onFailure, TalvorenErrorCodes::InvalidRequest, TalvorenErrorMessages::BridgeRequestMissing);
    return;
  }
  std::shared_ptr<AndroidLoadCallback> listener;
  try {
    auto payload = Internal::ToBridgePayload(*request);
    // The success callback is left out for now because it needs the handle, which exists only
    // after the Java call returns; Arm adds it. The failure callback is known already and goes in
    // at once.
    listener = std::make_shared<AndroidLoadCallback>(weak_from_this(), std::nullopt, nullptr, onFailure);
    const char* method = nullptr;
    switch (adType) {
      case TalvorenAdType::RewardVideo: method = "loadRewardVideoAd"; break;
      case TalvorenAdType::Interstitial: method = "loadInterstitialAd"; break;
      case TalvorenAdType::Banner: method = "loadBannerAd"; break;
      case TalvorenAdType::Splash: method = "loadSplashAd"; break;
      default: break;
    }
    auto json = BuildJsonObject(&payload);
    std::optional<std::string> id;
    // Reached for ExpressFeed, NativeFeed and values outside the enum. The listener was never
    // given to Java, so it simply ends with this scope.
    if (!method) {
      json.Release();
      std::string message = TalvorenErrorMessages::UnsupportedAdType;
      // The message text must contain "{0}". Without it find returns npos, replace throws
      // std::out_of_range, and the outer catch reports AndroidException instead of
      // UnsupportedType.
      message.replace(message.find("{0}"), 3, TalvorenAdTypeName(adType));
      Fail(onFailure, TalvorenErrorCodes::UnsupportedType, std::move(message));
      return;
    }
    try {
      id = BridgeClass().CallStatic<std::optional<std::string>>(method, json, listener);
    } catch (...) {
      json.Release();
      throw;
    }
    json.Release();
    // A load without an id cannot be shown or destroyed later, so it ends here. A failure that the
    // library already gave is preferred to the general InvalidHandle error, as it carries the
    // library's own code and message.
    if (!id || id->empty()) {
      bool answered = false;
      auto held = listener->FinishWithoutHandle(*this, &answered);
      if (answered) {
        Dispatch(std::move(held));
        return;
      }
      Fail(onFailure, TalvorenErrorCodes::InvalidHandle, TalvorenErrorMessages::NullHandle);
      return;
    }
    auto handle = Internal::HandleFromNative(id);
    Action success;
    if (onSuccess) success = [onSuccess, handle] { onSuccess(handle); };
    // Arm normally returns an empty action, which Dispatch drops; it returns a real one only when
    // the answer was already held.
    Dispatch(listener->Arm(*this, handle, std::move(success)));
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Talvoren][Android] LoadAd failed: ") + e.what());
    bool answered = false;
    Action held;
    // The exception may come after the library has answered. Asking the listener first keeps the
    // load to one failure callback, and the held code and message win over the exception's text.
    if (listener) held = listener->FinishWithoutHandle(*this, &answered);
    if (answered) {
      Dispatch(std::move(held));
      return;
    }
    Fail(onFailure, TalvorenErrorCodes::AndroidException, e.what());
  }
}

bool AndroidTalvorenBridge::ShowRewardVideoAd(TalvorenPlatformAdHandlePtr handle) {
  return ShowAdInternal(handle, nullptr);
}

bool AndroidTalvorenBridge::ShowAdInternal(const TalvorenPlatformAdHandlePtr& handle,
                                           const TalvorenAdShowOptions* options) {
  // Declared outside the try block so that the catch block can release it too.
  jv::JavaObject json;
  try {
    std::optional<TalvorenBridgePayload> map;
    if (options) map = Internal::ToBridgePayload(*options);
    json = BuildJsonObject(map ? &*map : nullptr);
    // Thrown only to reach the catch below: a null handle is logged and gives false, and the
    // caller sees no exception.
    if (!handle) throw std::invalid_argument("Value cannot be null. (Parameter 'handle')");
    bool accepted = BridgeClass().CallStatic<bool>("showAd", handle->DebugId(), json);
    json.Release();
    return accepted;
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Talvoren][Android] ShowAd failed: ") + e.what());
    json.Release();
    return false;
  }
}

void AndroidTalvorenBridge::DestroyAd(TalvorenPlatformAdHandlePtr handle) { DestroyAdInternal(handle); }

void AndroidTalvorenBridge::DestroyAdInternal(const TalvorenPlatformAdHandlePtr& handle) {
  try {
    if (!handle) throw std::invalid_argument("Value cannot be null. (Parameter 'handle')");
    BridgeClass().CallStatic("destroyAd", handle->DebugId());
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Talvoren][Android] DestroyAd failed: ") + e.what());
  }
  // Runs even when the Java call failed or the handle was null, so a load that was never answered
  // does not leave its entry in the map.
  RemoveLoadCallback(handle ? NullableText(handle->DebugId()) : std::nullopt);
}

bool AndroidTalvorenBridge::IsAdValid(TalvorenPlatformAdHandlePtr handle) {
  // Answered without a Java call, since there is no id to ask about.
  if (!handle || handle->DebugId().empty()) return false;
  try {
    return BridgeClass().CallStatic<bool>("isAdValid", handle->DebugId());
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[TalvorenMediation][Android] IsAdValid failed: ") + e.what());
    return false;
  }
}

jv::JavaObject AndroidTalvorenBridge::BuildJsonObject(const TalvorenBridgePayload* dictionary) {
  if (!dictionary || dictionary->empty()) return {};
  jv::JavaObject json;
  try {
    json = jv::JavaObject("org.json.JSONObject");
    for (const auto& entry : dictionary->entries()) {
      // Named copies: a lambda may not capture a structured binding here.
      const auto& key = entry.first;
      const auto& value = entry.second;
      if (key.empty() || std::holds_alternative<std::monostate>(value)) continue;
      try {
        std::visit(
            [&](const auto& v) {
              using T = std::decay_t<decltype(v)>;
              // Empty values were skipped above, but std::visit compiles this lambda for each
              // alternative, so the case still needs a branch.
              if constexpr (std::is_same_v<T, std::monostate>) {
              } else if constexpr (std::is_same_v<T, float>) {
                // Android's JSONObject.put has an overload for double and none for float, so the
                // value is widened first.
                json.Call("put", key, static_cast<double>(v));
              } else {
                json.Call("put", key, v);
              }
            },
            value);
      } catch (const std::exception& e) {
        // The inner catch loses only the entry that failed; the rest of the map is still added.
        eng::Log::Warning(std::string("[Talvoren][Android] Failed to add extra ") + key + ": " + e.what());
      }
    }
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Talvoren][Android] Failed to build json object: ") + e.what());
  }
  return json;
}

void AndroidTalvorenBridge::RemoveLoadCallback(const NullableText& handleId) {
  if (!handleId || handleId->empty()) return;
  // Locals end in reverse order, so this one outlives the lock guard. Ending the listener may
  // destroy state captured in the caller's callbacks, and such code must not run while this
  // non-recursive mutex is held.
  std::shared_ptr<AndroidLoadCallback> gone;  // ends after the lock
  std::lock_guard<std::mutex> g(loadCallbacksLock);
  auto it = loadCallbacks.find(*handleId);
  if (it == loadCallbacks.end()) return;
  gone = std::move(it->second);
  loadCallbacks.erase(it);
}

// The pointer is compared because Arm replaces the entry when an id comes back; an older
// listener's answer must not remove the newer one.
void AndroidTalvorenBridge::EraseIfSame(const std::string& handleId, const AndroidLoadCallback* listener) {
  auto it = loadCallbacks.find(handleId);
  if (it != loadCallbacks.end() && it->second.get() == listener) {
    // The listener is still held by its caller; dropping the entry cannot end it here.
    loadCallbacks.erase(it);
  }
}

// May be higher than PendingLoadCount, as it also counts listeners that are not armed yet or are
// finished but still referenced.
int AndroidTalvorenBridge::LiveLoadListenerCount() { return g_liveLoadListeners.load(std::memory_order_relaxed); }

size_t AndroidTalvorenBridge::PendingLoadCount() const {
  std::lock_guard<std::mutex> g(loadCallbacksLock);
  return loadCallbacks.size();
}

}  // namespace Talvoren::Mediation
