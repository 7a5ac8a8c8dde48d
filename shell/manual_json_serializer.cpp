#include "shell/manual_json_serializer.h"

#include <algorithm>

namespace App {
namespace {

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Length of the white-space character (Unicode White_Space, UTF-8) that s
// starts with, or 0.
std::size_t LeadingSpace(std::string_view s) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return IsAsciiSpace(b0) ? 1 : 0;
  if (s.size() >= 2 && b0 == 0xC2) {
    const auto b1 = static_cast<unsigned char>(s[1]);
    return b1 == 0x85 || b1 == 0xA0 ? 2 : 0;  // U+0085, U+00A0
  }
  if (s.size() < 3) return 0;
  const auto b1 = static_cast<unsigned char>(s[1]);
  const auto b2 = static_cast<unsigned char>(s[2]);
  if (b0 == 0xE1) return b1 == 0x9A && b2 == 0x80 ? 3 : 0;  // U+1680
  if (b0 == 0xE3) return b1 == 0x80 && b2 == 0x80 ? 3 : 0;  // U+3000
  if (b0 != 0xE2) return 0;
  if (b1 == 0x80) {
    // U+2000..U+200A, U+2028, U+2029, U+202F
    return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF ? 3 : 0;
  }
  return b1 == 0x81 && b2 == 0x9F ? 3 : 0;  // U+205F
}

// Length of the white-space character that s ends with, or 0. Lead bytes
// never occur as continuation bytes, so matching from the end is exact.
std::size_t TrailingSpace(std::string_view s) {
  if (s.empty()) return 0;
  const auto last = static_cast<unsigned char>(s.back());
  if (last < 0x80) return IsAsciiSpace(last) ? 1 : 0;
  if (s.size() >= 2 && static_cast<unsigned char>(s[s.size() - 2]) == 0xC2) {
    return LeadingSpace(s.substr(s.size() - 2));
  }
  if (s.size() >= 3) return LeadingSpace(s.substr(s.size() - 3)) == 3 ? 3 : 0;
  return 0;
}

std::string_view TrimSpace(std::string_view s) {
  while (std::size_t n = LeadingSpace(s)) s.remove_prefix(n);
  while (std::size_t n = TrailingSpace(s)) s.remove_suffix(n);
  return s;
}

std::string_view TrimChars(std::string_view s, std::string_view chars) {
  const std::size_t first = s.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(chars);
  return s.substr(first, last - first + 1);
}

std::string_view CleanPart(std::string_view part) { return TrimChars(TrimSpace(part), "\""); }

}  // namespace

std::string ManualJsonSerializer::EscapeJsonString(std::string_view str) {
  std::string out;
  out.reserve(str.size() + 8);
  for (const char c : str) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default: out += c;
    }
  }
  return out;
}

// Two whole-text passes: first every backslash followed by one of " n r t b f
// (these patterns cannot overlap, so one left-to-right pass equals their
// one-by-one replacement), then two backslashes by one. The second pass sees
// the first pass's output, which is why "\\n" reads back as a backslash and a
// line feed.
std::string ManualJsonSerializer::UnescapeJsonString(std::string_view str) {
  if (str.find('\\') == std::string_view::npos) return std::string(str);
  std::string first;
  first.reserve(str.size());
  for (std::size_t i = 0; i < str.size(); ++i) {
    const char c = str[i];
    if (c == '\\' && i + 1 < str.size()) {
      char replacement = 0;
      switch (str[i + 1]) {
        case '"': replacement = '"'; break;
        case 'n': replacement = '\n'; break;
        case 'r': replacement = '\r'; break;
        case 't': replacement = '\t'; break;
        case 'b': replacement = '\b'; break;
        case 'f': replacement = '\f'; break;
        default: break;
      }
      if (replacement != 0) {
        first += replacement;
        ++i;
        continue;
      }
    }
    first += c;
  }
  std::string out;
  out.reserve(first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    out += first[i];
    if (first[i] == '\\' && i + 1 < first.size() && first[i + 1] == '\\') ++i;
  }
  return out;
}

std::string ManualJsonSerializer::Serialize(const TextMap& dictionary) {
  if (dictionary.empty()) return "{}";
  std::string out = "{";
  bool firstPair = true;
  for (const auto& [key, value] : dictionary) {
    if (!firstPair) out += ',';
    firstPair = false;
    out += '"';
    out += EscapeJsonString(key);
    out += "\":\"";
    out += EscapeJsonString(value);
    out += '"';
  }
  out += '}';
  return out;
}

TextMap ManualJsonSerializer::Deserialize(std::string_view json) {
  TextMap map;
  const std::string_view body = TrimChars(TrimSpace(json), "{}");
  if (body.empty()) return map;
  map.reserve(static_cast<std::size_t>(std::count(body.begin(), body.end(), ',')) + 1);
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = body.find(',', start);
    const std::string_view piece =
        body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::size_t colon = piece.find(':');
    if (colon != std::string_view::npos) {
      map.Set(UnescapeJsonString(CleanPart(piece.substr(0, colon))),
              UnescapeJsonString(CleanPart(piece.substr(colon + 1))));
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return map;
}

}  // namespace App
