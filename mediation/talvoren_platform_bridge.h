#pragma once
// Runtime-internal: the operations through which the runtime reaches its ad
// library, and the factory of the one bridge. Implementations report every
// failure through their result or their failure callback; nothing escapes
// to the caller.
#include <memory>

#include "mediation/talvoren_ad_request.h"
#include "mediation/talvoren_platform_init_options.h"
#include "mediation/talvoren_records.h"

namespace Talvoren::Mediation {

class ITalvorenPlatformBridge {
 public:
  virtual ~ITalvorenPlatformBridge() = default;

  // Starts the library and returns at once; answers later through one of the
  // callbacks, on any thread. No options: a failure.
  virtual void Initialize(std::shared_ptr<const TalvorenPlatformInitOptions> options, InitSuccessCallback onSuccess,
                          ErrorCallback onFailure) = 0;
  // Asks for one rewarded-video ad and returns at once; answers once, on the
  // main thread. No request: a failure.
  virtual void LoadRewardVideoAd(TalvorenAdRequestPtr request, AdHandleCallback onSuccess, ErrorCallback onFailure) = 0;
  // True when the library accepted the show.
  virtual bool ShowRewardVideoAd(TalvorenPlatformAdHandlePtr handle) = 0;
  virtual void DestroyAd(TalvorenPlatformAdHandlePtr handle) = 0;
  // True while the library holds a showable ad under the handle; false for no
  // handle or an empty id.
  virtual bool IsAdValid(TalvorenPlatformAdHandlePtr handle) = 0;
  virtual NullableText GetSdkVersion() = 0;
};

using TalvorenPlatformBridgePtr = std::shared_ptr<ITalvorenPlatformBridge>;

class TalvorenPlatformBridgeFactory final {
 public:
  TalvorenPlatformBridgeFactory() = delete;

  // The cached bridge; made on first use. TalvorenSdk asks once, in its
  // static set-up on the main thread, and keeps that bridge for the process.
  static TalvorenPlatformBridgePtr Create();

  // Test seam: the bridge that Create gives from now on. Install it before
  // the first use of TalvorenSdk, which never replaces its bridge.
  static void InstallForTesting(TalvorenPlatformBridgePtr bridge);

 private:
  // Only touched by the set-up on the main thread (and tests before it).
  static TalvorenPlatformBridgePtr instance;
};

}  // namespace Talvoren::Mediation
