// The rewarded-ad service's outside texts on arbitrary bytes: the bytes as
// the configuration (parsed, then every member read as the service reads
// it), and as a reward name, whose payload must be one JSON object that
// gives the same name back.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "services/ad_tap_tap_config.h"

using Korvane::SDK::AdTapTapConfig;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    auto config = AdTapTapConfig::Parse("json/sdk/AdTapTap.json", bytes);
    try {
      (void)AdTapTapConfig::ReadIdentity(*config);
      (void)AdTapTapConfig::ReadSlotId(*config);
    } catch (const std::runtime_error&) {
      // a member of another type reaches the caller
    }
  } catch (const std::runtime_error&) {
    // not one JSON object
  }

  const int32_t amount = size >= 4 ? int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                             uint32_t(data[3]) << 24)
                                   : int32_t(size);
  const std::string payload = AdTapTapConfig::RewardJson(bytes, amount);
  rapidjson::Document doc;
  doc.Parse(payload.data(), payload.size());
  if (doc.HasParseError() || !doc.IsObject() || doc.MemberCount() != 3) std::abort();
  auto it = doc.MemberBegin();
  if (std::strcmp(it->name.GetString(), "rewardVerify") != 0 || !it->value.IsTrue()) std::abort();
  ++it;
  if (std::strcmp(it->name.GetString(), "rewardName") != 0 || !it->value.IsString() ||
      std::string_view(it->value.GetString(), it->value.GetStringLength()) != bytes)
    std::abort();
  ++it;
  if (std::strcmp(it->name.GetString(), "rewardAmount") != 0 || !it->value.IsInt() || it->value.GetInt() != amount)
    std::abort();
  return 0;
}
