/*
 * Writes the flat name map and tests beforehand whether a text fits it; WriteFlatMap escapes but
 * refuses nothing, so callers run FlatTextProblem on both halves of each pair first.
 */
#include "tools/pack/flat_map.h"

namespace korvane::pack {
namespace {

// Decodes the UTF-8 code point at `s[i]` (or the byte itself when invalid).
unsigned CodePointAt(std::string_view s, size_t i, size_t* len) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (n == 1 || i + n > s.size()) {
    *len = 1;
    return c;
  }
  // The mask keeps the lead byte's payload bits: E3 80 80 gives n = 3, mask 0x0F and 3, then 192,
  // then 0x3000, a white space.
  unsigned cp = c & (0x7F >> n);
  for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  *len = size_t(n);
  return cp;
}

// The reader trims Unicode white space at both ends.
bool IsWhite(unsigned cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

// Steps back over at most three continuation bytes to find the lead byte; `s` must not be empty.
unsigned LastCodePoint(std::string_view s) {
  size_t start = s.size() - 1;
  while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  size_t len = 0;
  unsigned cp = CodePointAt(s, start, &len);
  // When the decoded length misses the end, the last byte stands for itself.
  return start + len == s.size() ? cp : static_cast<unsigned char>(s.back());
}

void Replace(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text; otherwise doubling a backslash would never end.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::string Escape(std::string s) {
  // Backslashes go first, or the ones added by the later steps would be doubled too.
  Replace(s, "\\", "\\\\");
  Replace(s, "\"", "\\\"");
  Replace(s, "\n", "\\n");
  Replace(s, "\r", "\\r");
  Replace(s, "\t", "\\t");
  Replace(s, "\b", "\\b");
  Replace(s, "\f", "\\f");
  return s;
}

}  // namespace

std::string FlatTextProblem(std::string_view text, bool key) {
  // Comes first because the tests below read the first and last byte.
  if (text.empty()) return "is empty";
  if (text.find(',') != std::string_view::npos) return "contains a comma";
  if (key && text.find(':') != std::string_view::npos) return "contains a colon";
  if (text.front() == '"' || text.back() == '"') return "starts or ends with a double quote";
  size_t len = 0;
  if (IsWhite(CodePointAt(text, 0, &len)) || IsWhite(LastCodePoint(text))) return "starts or ends with white space";
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\\' && std::string_view("nrtbf\"").find(text[i + 1]) != std::string_view::npos)
      return "holds a backslash before n, r, t, b, f or a double quote";
  return {};
}

std::string WriteFlatMap(const std::vector<std::pair<std::string, std::string>>& pairs) {
  if (pairs.empty()) return "{}";
  std::string out = "{";
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i) out += ',';
    out += '"' + Escape(pairs[i].first) + "\":\"" + Escape(pairs[i].second) + '"';
  }
  out += '}';
  return out;
}

}  // namespace korvane::pack
