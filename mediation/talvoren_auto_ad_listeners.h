#pragma once
// Listeners of the library's auto-ads: ads the library loads and shows on
// its own. Their calls arrive on the main thread. Nothing in this system
// hands one to the library yet.
#include "mediation/talvoren_records.h"

namespace Talvoren::Mediation {

class ITalvorenInterstitialAutoAdListener {
 public:
  virtual ~ITalvorenInterstitialAutoAdListener() = default;
  virtual void OnError(TalvorenErrorPtr error) = 0;
  virtual void OnAdShow() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnAdClick() = 0;
};

class ITalvorenBannerAutoAdListener {
 public:
  virtual ~ITalvorenBannerAutoAdListener() = default;
  virtual void OnError(TalvorenErrorPtr error) = 0;
  virtual void OnAdShow() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnAdClick() = 0;
};

class ITalvorenSplashAutoAdListener {
 public:
  virtual ~ITalvorenSplashAutoAdListener() = default;
  virtual void OnError(TalvorenErrorPtr error) = 0;
  virtual void OnAdShow() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnAdClick() = 0;
};

class ITalvorenRewardVideoAutoAdListener {
 public:
  virtual ~ITalvorenRewardVideoAutoAdListener() = default;
  virtual void OnError(TalvorenErrorPtr error) = 0;
  virtual void OnAdShow() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnRewardVerify(TalvorenRewardVerificationEventArgsPtr args) = 0;
  virtual void OnAdClick() = 0;
};

}  // namespace Talvoren::Mediation
