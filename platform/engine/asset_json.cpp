/*
 * Parses JSON text into a rapidjson document and reads typed members out of its objects, with
 * problems told through an error string. ParseObject comes first. The Get functions then share one
 * rule: an absent member returns true and leaves out untouched, so the caller's default stands,
 * while a member of the wrong type returns false with error set. OnlyKeys catches misspelt
 * members, which the Get functions would take for absent ones.
 */
#include "platform/engine/asset_json.h"

#include <rapidjson/error/en.h>

#include <cmath>

namespace platform::engine::asset_json {

namespace {

// Deepest nesting of lists and objects these formats accept. Copying and
// writing values recurse, so depth is refused before anything is read.
constexpr int kMaxNesting = 256;

// Counts brackets outside strings in one pass, without recursion. The root counts as level 1, so
// 256 levels pass and the 257th opening bracket is refused.
bool TooDeep(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      // Skips the escaped character, so an escaped quote does not end the string and a bracket
      // after it still counts as text.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return true;
    } else if (c == ']' || c == '}') {
      // A stray closer can take depth below zero; such text is not valid JSON, and the parser
      // refuses it afterwards.
      --depth;
    }
  }
  return false;
}

}  // namespace

bool ParseObject(std::string_view text, rapidjson::Document& doc, std::string& error) {
  if (TooDeep(text)) {
    error = "lists and objects nest deeper than " + std::to_string(kMaxNesting) + " levels";
    return false;
  }
  // The iterative flag keeps the parser off the call stack. The size is passed because a
  // string_view need not end in a null character.
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError()) {
    error = std::string("invalid JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " (offset " +
            std::to_string(doc.GetErrorOffset()) + ")";
    return false;
  }
  if (!doc.IsObject()) {
    error = "the root is not an object";
    return false;
  }
  return true;
}

namespace {

// Returns false so that a getter can fail in one statement; the message reads like: "length" must
// be a number.
bool Fail(std::string& error, const char* key, const char* what) {
  error = std::string("\"") + key + "\" must be " + what;
  return false;
}

// The type test must come first, since GetDouble may only be called on a number.
bool Finite(const Value& v) { return v.IsNumber() && std::isfinite(v.GetDouble()); }

}  // namespace

bool GetString(const Value& obj, const char* key, std::string& out, std::string& error) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return true;
  if (!it->value.IsString()) return Fail(error, key, "a text");
  out.assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

bool GetNumber(const Value& obj, const char* key, float& out, std::string& error) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return true;
  if (!Finite(it->value)) return Fail(error, key, "a number");
  out = float(it->value.GetDouble());
  return true;
}

bool GetBool(const Value& obj, const char* key, bool& out, std::string& error) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return true;
  if (!it->value.IsBool()) return Fail(error, key, "true or false");
  out = it->value.GetBool();
  return true;
}

bool GetInt(const Value& obj, const char* key, int& out, std::string& error) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return true;
  // Refuses 3.0, which is stored as a double, and 3000000000, which does not fit an int.
  if (!it->value.IsInt()) return Fail(error, key, "an integer");
  out = it->value.GetInt();
  return true;
}

bool GetVector3(const Value& obj, const char* key, Vector3& out, std::string& error) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return true;
  auto& v = it->value;
  // The size is tested before any element is read, because indexing past the end of a rapidjson
  // array is not allowed.
  if (!v.IsArray() || v.Size() != 3 || !Finite(v[0]) || !Finite(v[1]) || !Finite(v[2]))
    return Fail(error, key, "a list of three numbers");
  out = Vector3(float(v[0].GetDouble()), float(v[1].GetDouble()), float(v[2].GetDouble()));
  return true;
}

// Sets no error text, so the caller words its own. out is written only once every channel has
// passed; [1, 0.5, 0] gets alpha 1, and values outside 0 to 1 are kept.
bool ReadColor(const Value& v, Color& out) {
  if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) return false;
  for (auto& c : v.GetArray())
    if (!Finite(c)) return false;
  out = Color(float(v[0].GetDouble()), float(v[1].GetDouble()), float(v[2].GetDouble()),
              v.Size() == 4 ? float(v[3].GetDouble()) : 1.0f);
  return true;
}

bool GetColor(const Value& obj, const char* key, Color& out, std::string& error) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return true;
  if (!ReadColor(it->value, out)) return Fail(error, key, "a colour [r, g, b] or [r, g, b, a]");
  return true;
}

bool OnlyKeys(const Value& obj, const char* const* allowed, const std::string& where, std::string& error) {
  for (auto& m : obj.GetObject()) {
    std::string_view key(m.name.GetString(), m.name.GetStringLength());
    bool ok = false;
    // The list must end with a null pointer, which is what stops this loop.
    for (auto* a = allowed; *a; ++a)
      if (key == *a) ok = true;
    if (!ok) {
      error = "unknown member \"" + std::string(key) + "\"" + (where.empty() ? "" : " in " + where);
      return false;
    }
  }
  return true;
}

}  // namespace platform::engine::asset_json
