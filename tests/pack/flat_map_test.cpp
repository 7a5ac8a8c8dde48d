#include "tools/pack/flat_map.h"

#include <gtest/gtest.h>

#include <map>

using korvane::pack::FlatTextProblem;
using korvane::pack::WriteFlatMap;

namespace {

// The shell's reader of the dialect, step by step: cut at every comma, then
// at the first colon, trim blanks and quotes, unescape by fixed replacements.
std::string Trim(std::string s, const std::string& chars) {
  size_t b = s.find_first_not_of(chars);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(chars) - b + 1);
}
void Replace(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}
std::map<std::string, std::string> Read(std::string json) {
  std::map<std::string, std::string> out;
  json = Trim(Trim(json, " \t\r\n"), "{}");
  if (json.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t comma = json.find(',', start);
    std::string piece = json.substr(start, comma - start);
    if (size_t colon = piece.find(':'); colon != std::string::npos) {
      auto part = [](std::string s) {
        s = Trim(Trim(s, " \t\r\n"), "\"");
        for (auto [f, t] : {std::pair{"\\\"", "\""}, {"\\n", "\n"}, {"\\r", "\r"}, {"\\t", "\t"}, {"\\b", "\b"},
                            {"\\f", "\f"}, {"\\\\", "\\"}})
          Replace(s, f, t);
        return s;
      };
      out[part(piece.substr(0, colon))] = part(piece.substr(colon + 1));
    }
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

TEST(FlatMap, AcceptedNamesReadBackUnchanged) {
  const std::vector<std::string> names = {"json/sdk/TapTap.json", "a\"b.txt", "tab\there", "back\\slash",
                                          "two\\\\", "ends\\", "line\nfeed", "中文/名字.png", "a b"};
  std::vector<std::pair<std::string, std::string>> pairs;
  for (auto& n : names) {
    EXPECT_EQ(FlatTextProblem(n, true), "") << n;
    pairs.emplace_back(n, "assets/x:y.ab");
  }
  auto back = Read(WriteFlatMap(pairs));
  ASSERT_EQ(back.size(), names.size());
  for (auto& n : names) EXPECT_EQ(back[n], "assets/x:y.ab") << n;
  EXPECT_EQ(WriteFlatMap({{"a", "b"}}), R"({"a":"b"})");
  EXPECT_EQ(WriteFlatMap({}), "{}");
}

TEST(FlatMap, NamesTheReaderWouldChangeAreRefused) {
  for (const char* bad : {"", "a,b", "a:b", "\"a", "a\"", " a", "a ", "a\t", "\xE3\x80\x80" "a",
                          "a\\n", "a\\t", "a\\\"b", "a\\f"})
    EXPECT_NE(FlatTextProblem(bad, true), "") << bad;
  EXPECT_EQ(FlatTextProblem("a:b", false), "");  // values may hold a colon
  EXPECT_NE(FlatTextProblem("a,b", false), "");
}

}  // namespace
