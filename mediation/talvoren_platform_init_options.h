#pragma once
// Runtime-internal: the settable record that the platform bridge receives
// at start-up, mapped from a TalvorenAdConfig.
#include <cstdint>
#include <string>

#include "mediation/talvoren_types.h"

namespace Talvoren::Mediation {

struct TalvorenPlatformInitOptions final {
  NullableText AppId;  // used as the app id only when MediaId is not positive
  int64_t MediaId = 0;
  NullableText Channel;
  NullableText SubChannel;
  bool EnableLog = false;
  int32_t InitTimeoutMs = 5000;
  int32_t ConfigTimeoutMs = 35000;
  int32_t BiddingTimeoutMs = 0;
  int32_t WaterfallTimeoutMs = 0;
  int32_t AdNetworkTimeoutMs = 0;
  NullableText MediaName;
  NullableText MediaKey;  // never shown in a text form
  NullableText TapClientId;
  bool ShakeEnabled = false;
  NullableText CustomConfigJson;
  NullableText DataJson;
  bool AllowIDFAAccess = false;
  NullableText ATags;

  // MediaId's decimal digits when above 0, else AppId (empty when none).
  std::string GetAppIdString() const;
  // "TalvorenPlatformInitOptions(MediaId=…, AppId=…, Channel=…, SubChannel=…,
  // EnableLog=…, MediaName=…, MediaKey=***|<null>, TapClientId=…|<null>,
  // ShakeEnabled=…, AllowIDFAAccess=…, ATags=…|<null>)".
  std::string ToString() const;
};

}  // namespace Talvoren::Mediation
