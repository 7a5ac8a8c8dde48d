#pragma once
// The loader of rewarded-video ads and the ad objects a load produces. Used
// on the main thread; load answers and ad events arrive there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mediation/talvoren_ad_request.h"
#include "mediation/talvoren_event.h"
#include "mediation/talvoren_platform_bridge.h"
#include "mediation/talvoren_records.h"

namespace Talvoren::Mediation {

struct Internal;
class TalvorenAdEventRouter;
class TalvorenRewardVideoAd;

// Runtime-internal: the reward details of a native event.
class TalvorenNativeEventData final {
 public:
  TalvorenNativeEventData(bool rewardVerify, int32_t rewardAmount, std::string_view rewardName, int32_t code,
                          std::string_view message)
      : RewardVerify(rewardVerify), RewardAmount(rewardAmount), RewardName(rewardName), Code(code), Message(message) {}
  const bool RewardVerify;
  const int32_t RewardAmount;
  const std::string RewardName;
  const int32_t Code;
  const std::string Message;
};

// Runtime-internal: one event of the library for one ad. Held by value, so
// routing one costs no allocation for names that fit a short text.
struct TalvorenNativeEvent final {
  TalvorenNativeEvent(std::string_view eventName, std::string_view adType,
                      std::optional<TalvorenNativeEventData> data)
      : EventName(eventName), AdType(adType), Data(std::move(data)) {}
  std::string EventName;
  std::string AdType;  // carried along; nothing reads it
  std::optional<TalvorenNativeEventData> Data;
};

class TalvorenAd : public std::enable_shared_from_this<TalvorenAd> {
 public:
  virtual ~TalvorenAd() = default;
  TalvorenAd(const TalvorenAd&) = delete;
  TalvorenAd& operator=(const TalvorenAd&) = delete;

  // The space id's decimal digits when above zero, else empty.
  std::string SlotId() const;
  bool IsLoaded() const { return isLoaded_; }
  // Asks the bridge every time.
  bool IsValid() const;
  // Asks the bridge to show the ad; true when it accepted.
  bool Show();
  // Stops the ad's events and destroys it on the library side; repeatable.
  void Destroy();

  TalvorenEvent<> Shown;
  TalvorenEvent<> Clicked;
  TalvorenEvent<> Closed;

 protected:
  // A missing bridge, then a missing handle: ArgumentNullError naming it.
  TalvorenAd(TalvorenPlatformBridgePtr bridge, TalvorenPlatformAdHandlePtr platformHandle, int64_t spaceId);

  void SetIsLoaded(bool loaded) { isLoaded_ = loaded; }
  virtual bool ShowInternal(const TalvorenAdShowOptions* options) = 0;
  virtual void DestroyInternal() = 0;
  virtual void HandleNativeEvent(const TalvorenNativeEvent& nativeEvent);
  virtual void OnShown();
  virtual void OnClicked();
  virtual void OnClosed();
  const TalvorenPlatformBridgePtr& Bridge() const { return bridge_; }

  // Registers the ad with the router; Create runs it right after
  // construction, before anyone else sees the ad.
  void RegisterWithRouter();

  const TalvorenPlatformAdHandlePtr PlatformHandle;

 private:
  friend struct Internal;
  friend class TalvorenAdEventRouter;
  friend class TalvorenAdNative;
  void MarkLoaded() { isLoaded_ = true; }

  const TalvorenPlatformBridgePtr bridge_;
  const int64_t spaceId_;
  bool isLoaded_ = false;
};

class TalvorenRewardAdBase : public TalvorenAd {
 public:
  TalvorenEvent<TalvorenRewardVerificationEventArgsPtr> RewardVerified;

 protected:
  TalvorenRewardAdBase(TalvorenPlatformBridgePtr bridge, TalvorenPlatformAdHandlePtr platformHandle, int64_t spaceId)
      : TalvorenAd(std::move(bridge), std::move(platformHandle), spaceId) {}

  bool ShowInternal(const TalvorenAdShowOptions* options) override;
  void DestroyInternal() override;
  void HandleNativeEvent(const TalvorenNativeEvent& nativeEvent) override;
};

class TalvorenRewardVideoAd final : public TalvorenRewardAdBase {
 private:
  friend struct Internal;
  friend class TalvorenAdNative;
  struct Key {};

 public:
  TalvorenRewardVideoAd(Key, TalvorenPlatformBridgePtr bridge, TalvorenPlatformAdHandlePtr platformHandle,
                        int64_t spaceId)
      : TalvorenRewardAdBase(std::move(bridge), std::move(platformHandle), spaceId) {}

 private:
  // Makes the ad and registers it with the router.
  static std::shared_ptr<TalvorenRewardVideoAd> Create(TalvorenPlatformBridgePtr bridge,
                                                       TalvorenPlatformAdHandlePtr handle, int64_t spaceId);
};

using TalvorenRewardVideoAdPtr = std::shared_ptr<TalvorenRewardVideoAd>;

class TalvorenAdNative final {
 public:
  // A loader over the runtime's one bridge (TalvorenAdManager::CreateAdNative).
  static std::shared_ptr<TalvorenAdNative> Create();

  // Validation failures reach onFailure before this returns; every other
  // answer arrives once, on the main thread. Any callback may be empty.
  void LoadRewardVideoAd(TalvorenAdRequestPtr request, std::function<void(TalvorenRewardVideoAdPtr)> onLoaded,
                         ErrorCallback onFailure);

 private:
  friend struct Internal;
  friend class TalvorenAdManager;
  struct Key {};

 public:
  // A missing bridge: ArgumentNullError naming "bridge".
  TalvorenAdNative(Key, TalvorenPlatformBridgePtr bridge);

 private:
  const TalvorenPlatformBridgePtr bridge_;
};

// The receiver object's name and the engine message it answers.
inline constexpr const char* kTalvorenEventReceiverName = "TalvorenMediationEventReceiver";
inline constexpr const char* kTalvorenEventMethod = "OnNativeEvent";

// Runtime-internal: routes the library's event texts to the registered ads.
// The map is guarded by a small lock held only to find, insert or erase;
// ads are held weakly and never called under the lock.
class TalvorenAdEventRouter final {
 public:
  TalvorenAdEventRouter() = delete;

 private:
  friend struct Internal;
  friend class TalvorenAd;
  class TalvorenAdEventReceiver;

  static void Register(const NullableText& handleId, const std::shared_ptr<TalvorenAd>& ad);
  // Removes the entry only when it is this very ad.
  static void Unregister(const NullableText& handleId, const TalvorenAd* ad);
  static void EnsureReceiver();
  // Any thread; the text is read with its explicit length.
  static void HandleNativeEvent(std::string_view payload);
  static size_t RegisteredCount();
  static void ResetForTesting();
};

}  // namespace Talvoren::Mediation
