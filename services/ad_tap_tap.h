#pragma once
// The rewarded-video service over the ad mediation runtime: starts the
// runtime from "json/sdk/AdTapTap.json", keeps at most one loaded rewarded
// video for the configured slot, loads the next one by itself when the held
// one is used up, refused or stale, retries a failed load 30 seconds of game
// time later, and reports everything to one callback as an event name and a
// text payload ("onLoaded", "onFailed", "onShow", "onClicked", "onReward",
// "onClosed").
//
// Main-thread state: scripts call it there and the runtime answers there.
// Init alone may be called from any thread (the OAID answer's): off the main
// thread it is handed to the main-thread dispatcher and runs at its next
// drain, so the resource manager and the fields stay on the main thread.
#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>

#include "mediation/talvoren_ad.h"
#include "platform/lua/delegate.h"

namespace Korvane::SDK {

class AdTapTap : public std::enable_shared_from_this<AdTapTap> {
 public:
  using EventCallback = platform::lua::Delegate<void(std::string name, std::string payload)>;

  // Made on first read from any thread, never replaced.
  static std::shared_ptr<AdTapTap> Instance();
  // A fresh service for the next Instance (tests). Answers still due to the
  // old one reach nobody.
  static void ResetForTests();

  // Starts the ad runtime; any thread (see above).
  void Init();
  // True when a loaded and valid ad is held and no show is under way; may
  // start the runtime or reload a stale ad.
  bool Ready();
  // Replaces the event callback; an empty one clears it.
  void SetEvents(EventCallback func) { onAdEvent_ = std::move(func); }
  // Asks for one rewarded video, unless one is being loaded.
  void Load();
  // Shows the held ad, or reloads when the library refuses it.
  void Show();

  // For tests and the long-run checks; main thread.
  bool isInitialized() const { return isInitialized_; }
  bool isLoading() const { return isLoading_; }
  bool pendingRetry() const { return pendingRetry_; }
  bool isShowing() const { return onScreen_ != nullptr; }
  const Talvoren::Mediation::TalvorenRewardVideoAdPtr& heldAd() const { return rewardAd_; }

  // The retry period after a failed load, in seconds of scaled game time.
  static constexpr float kRetryDelay = 30.0f;

 private:
  using AdPtr = Talvoren::Mediation::TalvorenRewardVideoAdPtr;

  std::shared_ptr<const rapidjson::Document> LoadConfig(const std::string& path);
  void InitOnMainThread();
  void OnInitSuccess(const Talvoren::Mediation::TalvorenInitResultPtr& result);
  void OnInitFailure(const Talvoren::Mediation::TalvorenErrorPtr& error);
  void OnLoaded(const AdPtr& ad);
  void AttachEvents(const AdPtr& ad);
  void OnAdFailed(const std::string& message);
  void Retry(uint64_t generation);
  void OnClosed(const AdPtr& ad);
  // Destroys the held ad and forgets it.
  void DropHeldAd();
  // Calls the callback set now, if any; what it raises comes back to the
  // caller, which finishes its own bookkeeping first.
  std::exception_ptr Send(const char* name, std::string payload);
  // The text with the media key masked.
  std::string Redact(std::string text) const;

  bool isInitialized_ = false;
  bool isLoading_ = false;
  bool pendingRetry_ = false;
  bool failedEventSent_ = false;
  // Bumped by each successful load: a retry queued before it is stale.
  uint64_t retryGeneration_ = 0;
  EventCallback onAdEvent_;
  std::shared_ptr<Talvoren::Mediation::TalvorenAdNative> adNative_;
  AdPtr rewardAd_;
  // The ad whose show was accepted, until it closes.
  AdPtr onScreen_;
  std::shared_ptr<const rapidjson::Document> cachedConfig_;
  std::string mediaKey_;  // for masking only; never logged
};

}  // namespace Korvane::SDK
