/*
 * Checks and reads the rewarded-ad configuration and builds the reward payload as JSON text. It
 * keeps no state; the readers take the object that Parse returns, and kConfigName goes along with
 * each read so that an error can name the file.
 */
#include "services/ad_tap_tap_config.h"

#include "services/json_config.h"

#include <fmt/format.h>

namespace Korvane::SDK {
namespace {

constexpr const char* kConfigName = "json/sdk/AdTapTap.json";

}  // namespace

std::shared_ptr<const rapidjson::Document> AdTapTapConfig::Parse(const std::string& path, std::string_view text) {
  return config::ParseObject(text, path);
}

AdTapTapConfig::Identity AdTapTapConfig::ReadIdentity(const rapidjson::Value& config) {
  Identity id;
  id.mediaId = config::Int64(config, "mediaId", kConfigName);
  id.mediaName = config::Text(config, "mediaName", kConfigName);
  id.mediaKey = config::Text(config, "mediaKey", kConfigName);
  id.debug = config::Flag(config, "debug", kConfigName);
  return id;
}

int64_t AdTapTapConfig::ReadSlotId(const rapidjson::Value& config) { return config::Int64(config, "slotId", kConfigName); }

std::string AdTapTapConfig::RewardJson(std::string_view rewardName, int32_t rewardAmount) {
  std::string name;
  name.reserve(rewardName.size() + 2);
  // Unsigned, so UTF-8 bytes from 0x80 up don't compare as negative and fall under the 0x20 test;
  // they pass through unchanged.
  for (unsigned char c : rewardName) {
    switch (c) {
      case '"': name += "\\\""; break;
      case '\\': name += "\\\\"; break;
      case '\b': name += "\\b"; break;
      case '\f': name += "\\f"; break;
      case '\n': name += "\\n"; break;
      case '\r': name += "\\r"; break;
      case '\t': name += "\\t"; break;
      default:
        if (c < 0x20)
          name += fmt::format("\\u{:04x}", c);
        else
          name += static_cast<char>(c);
    }
  }
  // Doubled braces print as single ones. The name is an argument, so braces inside it stay plain
  // text.
  return fmt::format(R"({{"rewardVerify":true,"rewardName":"{}","rewardAmount":{}}})", name, rewardAmount);
}

}  // namespace Korvane::SDK
