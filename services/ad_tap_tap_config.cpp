#include "services/ad_tap_tap_config.h"

#include <fmt/format.h>
#include <rapidjson/error/en.h>

#include <stdexcept>

namespace Korvane::SDK {
namespace {

constexpr const char* kConfigName = "json/sdk/AdTapTap.json";

const rapidjson::Value* Member(const rapidjson::Value& obj, const char* name) {
  auto it = obj.FindMember(name);
  if (it == obj.MemberEnd() || it->value.IsNull()) return nullptr;
  return &it->value;
}

int64_t IntMember(const rapidjson::Value& obj, const char* name) {
  auto* v = Member(obj, name);
  if (!v) return 0;
  if (!v->IsInt64()) throw std::runtime_error(fmt::format("{}: \"{}\" is not a 64-bit integer", kConfigName, name));
  return v->GetInt64();
}

std::string TextMember(const rapidjson::Value& obj, const char* name) {
  auto* v = Member(obj, name);
  if (!v) return "";
  if (!v->IsString()) throw std::runtime_error(fmt::format("{}: \"{}\" is not a text", kConfigName, name));
  return std::string(v->GetString(), v->GetStringLength());
}

bool FlagMember(const rapidjson::Value& obj, const char* name) {
  auto* v = Member(obj, name);
  if (!v) return false;
  if (!v->IsBool()) throw std::runtime_error(fmt::format("{}: \"{}\" is not a flag", kConfigName, name));
  return v->GetBool();
}

}  // namespace

std::shared_ptr<const rapidjson::Document> AdTapTapConfig::Parse(const std::string& path, std::string_view text) {
  auto doc = std::make_shared<rapidjson::Document>();
  doc->Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc->HasParseError())
    throw std::runtime_error(fmt::format("{}: not JSON: {} (offset {})", path,
                                         rapidjson::GetParseError_En(doc->GetParseError()), doc->GetErrorOffset()));
  if (!doc->IsObject()) throw std::runtime_error(path + ": not a JSON object");
  return doc;
}

AdTapTapConfig::Identity AdTapTapConfig::ReadIdentity(const rapidjson::Value& config) {
  Identity id;
  id.mediaId = IntMember(config, "mediaId");
  id.mediaName = TextMember(config, "mediaName");
  id.mediaKey = TextMember(config, "mediaKey");
  id.debug = FlagMember(config, "debug");
  return id;
}

int64_t AdTapTapConfig::ReadSlotId(const rapidjson::Value& config) { return IntMember(config, "slotId"); }

std::string AdTapTapConfig::RewardJson(std::string_view rewardName, int32_t rewardAmount) {
  std::string name;
  name.reserve(rewardName.size() + 2);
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
  return fmt::format(R"({{"rewardVerify":true,"rewardName":"{}","rewardAmount":{}}})", name, rewardAmount);
}

}  // namespace Korvane::SDK
