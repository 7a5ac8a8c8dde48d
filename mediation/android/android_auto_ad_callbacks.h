#pragma once
// Runtime-internal: proxies of the library's four auto-ad listener
// interfaces. Each Java call is handed to the dispatcher, so the runtime's
// listener hears it on the main thread; a proxy without a listener accepts
// every call and does nothing. Nothing in the system makes one yet.
#include <functional>
#include <memory>
#include <string>

#include "mediation/android/android_talvoren_bridge.h"
#include "mediation/talvoren_auto_ad_listeners.h"
#include "platform/java/java_proxy.h"
#include "platform/java/value.h"

namespace Talvoren::Mediation {

// The family's shared calls: onError(code, message), onAdShow(), onAdClose()
// and onAdClick(). An error without a code gets "android_error".
template <class Listener>
class AndroidAutoAdCallback : public platform::java::JavaProxy {
 public:
  AndroidAutoAdCallback(const char* javaInterface, std::shared_ptr<Listener> listener)
      : JavaProxy(javaInterface), listener_(std::move(listener)) {}

 protected:
  platform::java::Value OnInvoke(const std::string& method, const platform::java::Args& args) override;
  // Runs `call` on the listener on the main thread, when there is one.
  void Forward(std::function<void(Listener&)> call) const;

  const std::shared_ptr<Listener> listener_;
};

class AndroidTalvorenBridge::AndroidInterstitialAutoAdCallback final
    : public AndroidAutoAdCallback<ITalvorenInterstitialAutoAdListener> {
 public:
  static constexpr const char* ListenerInterface =
      "com.talvoren.ostrel.TalvorenOstrelBridge$InterstitialAutoAdListener";
  explicit AndroidInterstitialAutoAdCallback(std::shared_ptr<ITalvorenInterstitialAutoAdListener> listener)
      : AndroidAutoAdCallback(ListenerInterface, std::move(listener)) {}
};

class AndroidTalvorenBridge::AndroidBannerAutoAdCallback final
    : public AndroidAutoAdCallback<ITalvorenBannerAutoAdListener> {
 public:
  static constexpr const char* ListenerInterface = "com.talvoren.ostrel.TalvorenOstrelBridge$BannerAutoAdListener";
  explicit AndroidBannerAutoAdCallback(std::shared_ptr<ITalvorenBannerAutoAdListener> listener)
      : AndroidAutoAdCallback(ListenerInterface, std::move(listener)) {}
};

class AndroidTalvorenBridge::AndroidSplashAutoAdCallback final
    : public AndroidAutoAdCallback<ITalvorenSplashAutoAdListener> {
 public:
  static constexpr const char* ListenerInterface = "com.talvoren.ostrel.TalvorenOstrelBridge$SplashAutoAdListener";
  explicit AndroidSplashAutoAdCallback(std::shared_ptr<ITalvorenSplashAutoAdListener> listener)
      : AndroidAutoAdCallback(ListenerInterface, std::move(listener)) {}
};

// Adds onRewardVerify(boolean rewardVerify, int rewardAmount, String
// rewardName, int code, String msg); the record is made on the library's
// thread, null texts becoming empty.
class AndroidTalvorenBridge::AndroidRewardVideoAutoAdCallback final
    : public AndroidAutoAdCallback<ITalvorenRewardVideoAutoAdListener> {
 public:
  static constexpr const char* ListenerInterface = "com.talvoren.ostrel.TalvorenOstrelBridge$RewardVideoAutoAdListener";
  explicit AndroidRewardVideoAutoAdCallback(std::shared_ptr<ITalvorenRewardVideoAutoAdListener> listener)
      : AndroidAutoAdCallback(ListenerInterface, std::move(listener)) {}

 protected:
  platform::java::Value OnInvoke(const std::string& method, const platform::java::Args& args) override;
};

}  // namespace Talvoren::Mediation
