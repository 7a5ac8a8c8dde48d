#include "services/json_config.h"

#include <fmt/format.h>
#include <rapidjson/error/en.h>

#include <stdexcept>

namespace Korvane::SDK::config {
namespace {

const rapidjson::Value* Member(const rapidjson::Value& obj, const char* name) {
  auto it = obj.FindMember(name);
  if (it == obj.MemberEnd() || it->value.IsNull()) return nullptr;
  return &it->value;
}

}  // namespace

std::shared_ptr<const rapidjson::Document> ParseObject(std::string_view text, const std::string& path) {
  auto doc = std::make_shared<rapidjson::Document>();
  doc->Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc->HasParseError())
    throw std::runtime_error(fmt::format("{}: not JSON: {} (offset {})", path,
                                         rapidjson::GetParseError_En(doc->GetParseError()), doc->GetErrorOffset()));
  if (!doc->IsObject()) throw std::runtime_error(path + ": not a JSON object");
  return doc;
}

std::string Text(const rapidjson::Value& obj, const char* name, const char* file) {
  auto* v = Member(obj, name);
  if (!v) return "";
  if (!v->IsString()) throw std::runtime_error(fmt::format("{}: \"{}\" is not a text", file, name));
  return std::string(v->GetString(), v->GetStringLength());
}

bool Flag(const rapidjson::Value& obj, const char* name, const char* file) {
  auto* v = Member(obj, name);
  if (!v) return false;
  if (!v->IsBool()) throw std::runtime_error(fmt::format("{}: \"{}\" is not a flag", file, name));
  return v->GetBool();
}

int64_t Int64(const rapidjson::Value& obj, const char* name, const char* file) {
  auto* v = Member(obj, name);
  if (!v) return 0;
  if (!v->IsInt64()) throw std::runtime_error(fmt::format("{}: \"{}\" is not a 64-bit integer", file, name));
  return v->GetInt64();
}

}  // namespace Korvane::SDK::config
