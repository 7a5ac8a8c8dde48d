#pragma once
// Runtime-internal access. The members that only the runtime itself may use
// are private to their classes and reached through this one friend, so the
// runtime's users (the platform services) see the public faces alone. Tests
// of the runtime use it too.
#include <memory>

#include "mediation/ostrel_thread_pump.h"
#include "mediation/recycling_allocator.h"
#include "mediation/talvoren_ad.h"
#include "mediation/talvoren_ad_config.h"
#include "mediation/talvoren_ad_request.h"
#include "mediation/talvoren_platform_bridge.h"
#include "mediation/talvoren_platform_init_options.h"
#include "mediation/talvoren_records.h"
#include "mediation/talvoren_sdk.h"

namespace Talvoren::Mediation {

struct Internal {
  // Dispatcher.
  static void DispatchToOstrelThread(Action action) { TalvorenSdk::DispatchToOstrelThread(std::move(action)); }
  static void CaptureOstrelSynchronizationContext() { TalvorenSdk::CaptureOstrelSynchronizationContext(); }
  static void EnsureOstrelThreadPump() { TalvorenSdk::EnsureOstrelThreadPump(); }
  static TalvorenPlatformBridgePtr GetBridge() { return TalvorenSdk::GetBridge(); }
  // Test seam: forgets the captured thread and context, drops the queue and
  // the pump reference, as before the start-up hook.
  static void ResetDispatcherForTesting();
  static size_t PendingActionCount();
  static std::shared_ptr<TalvorenSdk::OstrelThreadPump> Pump();

  // Configuration.
  static std::shared_ptr<TalvorenPlatformInitOptions> ToPlatformOptions(const TalvorenAdConfig& c) {
    return c.ToPlatformOptions();
  }
  static const NullableText& LegacyAppId(const TalvorenAdConfig& c) { return c.legacy_app_id_; }
  static void ApplyConfig(TalvorenAdConfigPtr c) { TalvorenAdManager::ApplyConfig(std::move(c)); }
  static void ClearConfig() { TalvorenAdManager::Clear(); }
  static TalvorenAdConfigPtr CurrentConfig() { return TalvorenAdManager::CurrentConfig(); }

  // Requests.
  static TalvorenBridgePayload ToBridgePayload(const TalvorenAdRequest& r) { return r.ToBridgePayload(); }
  static TalvorenBridgePayload ToBridgePayload(const TalvorenAdShowOptions& o) { return o.ToBridgePayload(); }
  static TalvorenAdRequest::Builder::Fields& Fields(TalvorenAdRequest::Builder& b) { return b.f; }
  // A request as the builder holds it, checks skipped.
  static TalvorenAdRequestPtr MakeRequest(const TalvorenAdRequest::Builder& b) {
    return std::make_shared<const TalvorenAdRequest>(TalvorenAdRequest::Key{}, b);
  }

  // Ads and their events.
  static std::shared_ptr<TalvorenAdNative> NewAdNative(TalvorenPlatformBridgePtr bridge) {
    return std::make_shared<TalvorenAdNative>(TalvorenAdNative::Key{}, std::move(bridge));
  }
  static TalvorenRewardVideoAdPtr CreateRewardVideoAd(TalvorenPlatformBridgePtr bridge,
                                                      TalvorenPlatformAdHandlePtr handle, int64_t spaceId) {
    return TalvorenRewardVideoAd::Create(std::move(bridge), std::move(handle), spaceId);
  }
  static void MarkLoaded(TalvorenAd& ad) { ad.MarkLoaded(); }
  static void RouteNativeEvent(std::string_view payload) { TalvorenAdEventRouter::HandleNativeEvent(payload); }
  static size_t RegisteredAdCount() { return TalvorenAdEventRouter::RegisteredCount(); }
  static void ResetRouterForTesting() { TalvorenAdEventRouter::ResetForTesting(); }

  // Records.
  static TalvorenPlatformAdHandlePtr MakeHandle(NullableText debugId) {
    return std::make_shared<const TalvorenPlatformAdHandle>(TalvorenPlatformAdHandle::Key{}, std::move(debugId));
  }
  static TalvorenPlatformAdHandlePtr HandleFromNative(const NullableText& handleId) {
    return TalvorenPlatformAdHandle::FromNative(handleId);
  }
  static TalvorenRewardVerificationEventArgsPtr MakeRewardArgs(bool isVerified, int32_t rewardAmount,
                                                               NullableText rewardName, int32_t code,
                                                               NullableText message) {
    // One per reward event: its blocks are reused.
    return std::allocate_shared<TalvorenRewardVerificationEventArgs>(
        RecyclingAllocator<TalvorenRewardVerificationEventArgs>(), TalvorenRewardVerificationEventArgs::Key{},
        isVerified, rewardAmount, std::move(rewardName), code, std::move(message));
  }
};

}  // namespace Talvoren::Mediation
