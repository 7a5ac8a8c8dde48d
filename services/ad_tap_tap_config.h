#pragma once
// The readers of the rewarded-ad service's outside texts: the configuration
// "json/sdk/AdTapTap.json" and the reward payload sent to scripts. Kept
// apart from the service so they can be checked on any bytes.
#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Korvane::SDK {

struct AdTapTapConfig {
  struct Identity {
    int64_t mediaId = 0;
    std::string mediaName;
    std::string mediaKey;
    bool debug = false;
  };

  // One JSON object; anything else raises std::runtime_error naming `path`
  // and the reason.
  static std::shared_ptr<const rapidjson::Document> Parse(const std::string& path, std::string_view text);
  // Members as the service reads them; null counts as absent. A member of
  // another type raises std::runtime_error naming it, never its value.
  static Identity ReadIdentity(const rapidjson::Value& config);
  static int64_t ReadSlotId(const rapidjson::Value& config);

  // {"rewardVerify":true,"rewardName":"<name as inside a JSON string>","rewardAmount":<amount>}
  static std::string RewardJson(std::string_view rewardName, int32_t rewardAmount);
};

}  // namespace Korvane::SDK
