#pragma once
// Shared reading helpers for the small JSON asset formats (materials,
// shaders, clips, controllers, prefabs). Each reader names the first problem
// it meets in `error`, so the packer can print it as its one-line reason.
#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace platform::engine {
struct AnimationClipData;
}

namespace platform::engine::asset_json {

using Value = rapidjson::Value;

// Parses iteratively (deep nesting cannot exhaust the stack); the root must
// be an object.
bool ParseObject(std::string_view text, rapidjson::Document& doc, std::string& error);

// Each getter leaves `out` unchanged when the member is absent and returns
// false (with `error` set) when it is present but of the wrong shape.
bool GetString(const Value& obj, const char* key, std::string& out, std::string& error);
bool GetNumber(const Value& obj, const char* key, float& out, std::string& error);
bool GetBool(const Value& obj, const char* key, bool& out, std::string& error);
bool GetInt(const Value& obj, const char* key, int& out, std::string& error);
bool GetVector3(const Value& obj, const char* key, Vector3& out, std::string& error);
bool GetColor(const Value& obj, const char* key, Color& out, std::string& error);
// A colour from a JSON value: [r, g, b] or [r, g, b, a], numbers.
bool ReadColor(const Value& v, Color& out);

// Refuses members outside `allowed` (a null-terminated list), so a typo in a
// source file is caught while packing instead of being silently ignored.
bool OnlyKeys(const Value& obj, const char* const* allowed, const std::string& where, std::string& error);

// One clip object (a ".anim" text's root, or an entry of a controller's or a
// prefab's clip list).
bool ReadClip(const Value& v, AnimationClipData& out, std::string& error);

}  // namespace platform::engine::asset_json
