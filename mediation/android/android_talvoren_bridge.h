#pragma once
// Runtime-internal: the platform bridge over the ad library's Java class.
// Each operation is one static call on the class; the library answers
// through listener proxies on its own threads, and every answer reaches the
// runtime's callbacks on the main thread through the dispatcher.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "mediation/talvoren_platform_bridge.h"
#include "platform/java/java_class.h"
#include "platform/java/java_object.h"

namespace Talvoren::Mediation {

enum class TalvorenAdType : int32_t {
  RewardVideo = 0,
  Interstitial = 1,
  Banner = 2,
  Splash = 3,
  ExpressFeed = 4,
  NativeFeed = 5,
};

// The type's name, or its number when it has none.
std::string TalvorenAdTypeName(TalvorenAdType type);

class AndroidTalvorenBridge final : public ITalvorenPlatformBridge,
                                    public std::enable_shared_from_this<AndroidTalvorenBridge> {
 public:
  static constexpr const char* kBridgeClassName = "com.talvoren.ostrel.TalvorenOstrelBridge";
  static constexpr const char* kLoadListenerInterface = "com.talvoren.ostrel.TalvorenOstrelBridge$LoadListener";

  AndroidTalvorenBridge() = default;

  void Initialize(std::shared_ptr<const TalvorenPlatformInitOptions> options, InitSuccessCallback onSuccess,
                  ErrorCallback onFailure) override;
  void LoadRewardVideoAd(TalvorenAdRequestPtr request, AdHandleCallback onSuccess, ErrorCallback onFailure) override;
  bool ShowRewardVideoAd(TalvorenPlatformAdHandlePtr handle) override;
  void DestroyAd(TalvorenPlatformAdHandlePtr handle) override;
  bool IsAdValid(TalvorenPlatformAdHandlePtr handle) override;
  NullableText GetSdkVersion() override;

  // Tests: loads armed and waiting for the library's answer, and load
  // listeners alive in the process.
  size_t PendingLoadCount() const;
  static int LiveLoadListenerCount();

  class AndroidInitCallback;
  class AndroidLoadCallback;
  // The auto-ad proxies (android_auto_ad_callbacks.h).
  class AndroidInterstitialAutoAdCallback;
  class AndroidBannerAutoAdCallback;
  class AndroidSplashAutoAdCallback;
  class AndroidRewardVideoAutoAdCallback;

  // Reached by tests through the bridge type; the runtime uses them inside.
  void LoadAdInternal(TalvorenAdType adType, TalvorenAdRequestPtr request, AdHandleCallback onSuccess,
                      ErrorCallback onFailure);
  // No options: "showAd" gets null for its JSON object.
  bool ShowAdInternal(const TalvorenPlatformAdHandlePtr& handle, const TalvorenAdShowOptions* options);
  void DestroyAdInternal(const TalvorenPlatformAdHandlePtr& handle);
  // None for no or an empty map; the caller releases the object.
  static platform::java::JavaObject BuildJsonObject(const TalvorenBridgePayload* dictionary);
  void RemoveLoadCallback(const NullableText& handleId);

 private:
  platform::java::JavaClass BridgeClass();

  // Erases the entry for the id when it is this very listener; caller holds
  // loadCallbacksLock.
  void EraseIfSame(const std::string& handleId, const AndroidLoadCallback* listener);

  mutable std::mutex classLock;  // the cached handle only, never across the look-up
  std::optional<platform::java::JavaClass> cachedBridgeClass;
  std::map<std::string, std::shared_ptr<AndroidLoadCallback>> loadCallbacks;
  mutable std::mutex loadCallbacksLock;  // loadCallbacks and the load listeners' answer state

  friend class AndroidLoadCallback;
};

}  // namespace Talvoren::Mediation
