#pragma once
// Reading the services' JSON configuration files: a document that must be an
// object, and members where null counts as absent and another type is an
// error naming the file and the member (never its value, which may be a key).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace Korvane::SDK::config {

// Throws std::runtime_error "<path>: not JSON: …" or "<path>: not a JSON object".
std::shared_ptr<const rapidjson::Document> ParseObject(std::string_view text, const std::string& path);

std::string Text(const rapidjson::Value& obj, const char* name, const char* file);
bool Flag(const rapidjson::Value& obj, const char* name, const char* file);
int64_t Int64(const rapidjson::Value& obj, const char* name, const char* file);

}  // namespace Korvane::SDK::config
