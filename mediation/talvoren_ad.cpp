/*
 * Holds the ad objects that callers use and the loader that makes them. A load request is checked,
 * passed to the platform bridge and, on success, its handle is wrapped in a reward ad that is
 * registered under the handle's id and marked as loaded. Native events then reach the ad through
 * HandleNativeEvent, which raises the matching public event. Show uses up the loaded mark, and
 * Destroy takes the ad out of the router before it ends the platform ad.
 */
#include "mediation/talvoren_ad.h"

#include "mediation/internal.h"
#include "platform/engine/log.h"

namespace Talvoren::Mediation {

namespace eng = platform::engine;

namespace {

// The bridge is checked before the handle, whatever the members' order.
TalvorenPlatformAdHandlePtr CheckedHandle(const TalvorenPlatformBridgePtr& bridge,
                                          TalvorenPlatformAdHandlePtr platformHandle) {
  if (!bridge) throw ArgumentNullError("bridge");
  if (!platformHandle) throw ArgumentNullError("platformHandle");
  return platformHandle;
}

}  // namespace

// Throws for a null bridge or handle, so the other methods use both without testing them.
TalvorenAd::TalvorenAd(TalvorenPlatformBridgePtr bridge, TalvorenPlatformAdHandlePtr platformHandle, int64_t spaceId)
    : PlatformHandle(CheckedHandle(bridge, std::move(platformHandle))), bridge_(std::move(bridge)), spaceId_(spaceId) {}

// Only positive ids are shown: 42 gives "42", while 0 and -1 give empty text.
std::string TalvorenAd::SlotId() const { return spaceId_ > 0 ? std::to_string(spaceId_) : std::string(); }

bool TalvorenAd::IsValid() const { return bridge_->IsAdValid(PlatformHandle); }

bool TalvorenAd::Show() {
  // Only a warning: the bridge is still asked and decides whether the ad is shown.
  if (!isLoaded_) eng::Log::Warning("[Talvoren] Attempted to show ad before load success. Slot=" + SlotId());
  bool accepted = ShowInternal(nullptr);
  // A refused show keeps the mark, so the caller can try again without the warning.
  if (accepted) isLoaded_ = false;
  return accepted;
}

void TalvorenAd::Destroy() {
  // An empty id was never registered, so there is nothing to remove.
  if (!PlatformHandle->DebugId().empty()) TalvorenAdEventRouter::Unregister(PlatformHandle->DebugId(), this);
  DestroyInternal();
  isLoaded_ = false;
}

// Needs an ad already owned by a shared_ptr, because shared_from_this throws std::bad_weak_ptr
// otherwise. That is why Create calls it and the constructor does not.
void TalvorenAd::RegisterWithRouter() {
  if (!PlatformHandle->DebugId().empty()) TalvorenAdEventRouter::Register(PlatformHandle->DebugId(), shared_from_this());
}

void TalvorenAd::HandleNativeEvent(const TalvorenNativeEvent& e) {
  if (e.EventName == "show")
    OnShown();
  else if (e.EventName == "click")
    OnClicked();
  else if (e.EventName == "close")
    OnClosed();
}

void TalvorenAd::OnShown() { Shown.Raise(); }
void TalvorenAd::OnClicked() { Clicked.Raise(); }
void TalvorenAd::OnClosed() { Closed.Raise(); }

bool TalvorenRewardAdBase::ShowInternal(const TalvorenAdShowOptions*) {
  return Bridge()->ShowRewardVideoAd(PlatformHandle);
}

void TalvorenRewardAdBase::DestroyInternal() { Bridge()->DestroyAd(PlatformHandle); }

void TalvorenRewardAdBase::HandleNativeEvent(const TalvorenNativeEvent& e) {
  TalvorenAd::HandleNativeEvent(e);
  // The base call above ignores "reward". The event is raised for a failed verification too, so
  // handlers must read the flag; a reward event without data raises nothing.
  if (e.EventName != "reward" || !e.Data) return;
  const auto& d = *e.Data;
  RewardVerified.Raise(Internal::MakeRewardArgs(d.RewardVerify, d.RewardAmount, d.RewardName, d.Code, d.Message));
}

std::shared_ptr<TalvorenRewardVideoAd> TalvorenRewardVideoAd::Create(TalvorenPlatformBridgePtr bridge,
                                                                     TalvorenPlatformAdHandlePtr handle,
                                                                     int64_t spaceId) {
  auto ad = std::make_shared<TalvorenRewardVideoAd>(Key{}, std::move(bridge), std::move(handle), spaceId);
  ad->RegisterWithRouter();
  return ad;
}

TalvorenAdNative::TalvorenAdNative(Key, TalvorenPlatformBridgePtr bridge)
    : bridge_(bridge ? std::move(bridge) : throw ArgumentNullError("bridge")) {}

std::shared_ptr<TalvorenAdNative> TalvorenAdNative::Create() { return TalvorenAdManager::CreateAdNative(); }

std::shared_ptr<TalvorenAdNative> TalvorenAdManager::CreateAdNative() {
  return std::make_shared<TalvorenAdNative>(TalvorenAdNative::Key{}, Internal::GetBridge());
}

void TalvorenAdNative::LoadRewardVideoAd(TalvorenAdRequestPtr request,
                                         std::function<void(TalvorenRewardVideoAdPtr)> onLoaded,
                                         ErrorCallback onFailure) {
  const char* code = nullptr;
  const char* message = nullptr;
  if (!request) {
    code = TalvorenErrorCodes::InvalidRequest;
    message = TalvorenErrorMessages::RequestMissing;
  } else if (request->SpaceId() <= 0) {
    code = TalvorenErrorCodes::InvalidSpaceId;
    message = TalvorenErrorMessages::SpaceIdNotPositive;
  }
  if (code) {
    // Called directly, before this method returns, and not through the dispatcher; a caller must
    // be ready for its failure callback during the call.
    if (onFailure) onFailure(std::make_shared<const TalvorenError>(std::string(code), std::string(message)));
    return;
  }
  // Read before the request is moved into the bridge call.
  const int64_t spaceId = request->SpaceId();
  // The copy lets the success callback make the ad even if this loader has been destroyed in the
  // meantime.
  auto bridge = bridge_;
  bridge_->LoadRewardVideoAd(
      std::move(request),
      [bridge, spaceId, onLoaded = std::move(onLoaded)](TalvorenPlatformAdHandlePtr handle) {
        auto ad = TalvorenRewardVideoAd::Create(bridge, std::move(handle), spaceId);
        // Marked before onLoaded runs, so the callback can show the ad at once without the
        // warning.
        ad->MarkLoaded();
        if (onLoaded) onLoaded(ad);
      },
      std::move(onFailure));
}

}  // namespace Talvoren::Mediation
