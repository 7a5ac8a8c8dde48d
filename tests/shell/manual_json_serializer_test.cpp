/*
 * Pins how loosely Deserialize reads JSON and what Serialize writes. The expected values show a
 * text that is cut up, not parsed: braces and blanks come off both ends, commas split it into
 * pieces, the first colon splits a piece into key and value, quotes come off their ends, and
 * escapes are replaced last. TextMap keeps insertion order on both sides, so the tests compare
 * order as well as content. The round trip is checked with texts that this cutting leaves whole.
 */
#include "shell/manual_json_serializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using App::ManualJsonSerializer;
using App::TextMap;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Keeps the map's order, so a pair in the wrong place fails the comparison.
Pairs ToPairs(const TextMap& map) { return Pairs(map.begin(), map.end()); }

TEST(ManualJsonSerializer, DeserializeCases) {
  struct Case {
    const char* name;
    std::string json;
    Pairs expected;
  };
  // {"o":{"x":"1"}} loses its outer braces, splits at the first colon and loses its end quotes,
  // leaving {"x":"1 as the value. "\"x\"" loses both closing quotes before escapes are replaced,
  // so a backslash stays at the end. In \\n the pair \n is replaced although a backslash stands
  // before it, giving a backslash and a line feed.
  const std::vector<Case> cases = {
      {"plain pairs in order", R"({"b":"2","a":"1"})", {{"b", "2"}, {"a", "1"}}},
      {"later key replaces, keeps first place", R"({"a":"1","b":"2","a":"3"})", {{"a", "3"}, {"b", "2"}}},
      {"comma in value is cut", R"({"k":"x,y"})", {{"k", "x"}}},
      {"colon in key is cut", R"({"a:b":"c"})", {{"a", "b\":\"c"}}},
      {"number and flag as text", R"({"n": 5, "f": true})", {{"n", "5"}, {"f", "true"}}},
      {"nested object falls apart", R"({"o":{"x":"1"}})", {{"o", "{\"x\":\"1"}}},
      {"array falls apart", R"({"a":[1,2]})", {{"a", "[1"}}},
      {"braces only", "{}", {}},
      {"two pairs of braces", "{{}}", {}},
      {"mixed braces at the ends", " }{{\"a\":\"1\"}}{ ", {{"a", "1"}}},
      {"empty text", "", {}},
      {"blanks", " \t\r\n ", {}},
      {"blank inside braces", "{ }", {}},
      {"blanks inside quotes survive", R"({"k":" a "})", {{"k", " a "}}},
      {"blanks outside quotes go", "{ \"k\" :\t\"v\" \n}", {{"k", "v"}}},
      {"unicode white space trimmed", "\xE3\x80\x80{\"k\":\xC2\xA0\"v\"\xE2\x80\xA9}\xE2\x80\x8A", {{"k", "v"}}},
      {"piece without colon skipped", R"({"a":"1",junk,"b":"2"})", {{"a", "1"}, {"b", "2"}}},
      {"empty pieces skipped", R"({,"a":"1",,})", {{"a", "1"}}},
      {"empty key and value", R"({"":""})", {{"", ""}}},
      {"unquoted texts", "{a:b}", {{"a", "b"}}},
      {"escaped backslash n", R"({"v":"\\n"})", {{"v", "\\\n"}}},
      {"escaped quotes", R"({"v":"\"x\""})", {{"v", "\"x\\"}}},
      {"control escapes", R"({"v":"a\tb\rc\nd\be\ff"})", {{"v", "a\tb\rc\nd\be\ff"}}},
      {"slash and unicode escapes kept", R"({"v":"\/\u0041"})", {{"v", "\\/\\u0041"}}},
      {"three backslashes", R"({"v":"a\\\b"})", {{"v", "a\\\b"}}},
      {"non-ASCII text", "{\"名前\":\"値\"}", {{"名前", "値"}}},
      {"res2ab entry", R"({"json/sdk/TapTap.json":"assets/json.ab","lua/x.lua":"assets/lua.ab"})",
       {{"json/sdk/TapTap.json", "assets/json.ab"}, {"lua/x.lua", "assets/lua.ab"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToPairs(ManualJsonSerializer::Deserialize(c.json)), c.expected) << c.name;
  }
}

TEST(ManualJsonSerializer, SerializeCases) {
  EXPECT_EQ(ManualJsonSerializer::Serialize(TextMap{}), "{}");
  const std::string one = ManualJsonSerializer::Serialize(TextMap{{"a", "b"}});
  EXPECT_EQ(one, R"({"a":"b"})");
  EXPECT_EQ(one.size(), 9u);
  EXPECT_EQ(ManualJsonSerializer::Serialize(TextMap{{"z", "1"}, {"a", "2"}}), R"({"z":"1","a":"2"})");
  EXPECT_EQ(ManualJsonSerializer::Serialize(TextMap{{"v", "\\n"}}), R"({"v":"\\n"})");
  EXPECT_EQ(ManualJsonSerializer::Serialize(TextMap{{"v", "\"x\""}}), R"({"v":"\"x\""})");
  EXPECT_EQ(ManualJsonSerializer::Serialize(TextMap{{"c", "\n\r\t\b\f\x01é"}}), "{\"c\":\"\\n\\r\\t\\b\\f\x01é\"}");
  EXPECT_EQ(ManualJsonSerializer::Serialize(TextMap{{"", ""}}), R"({"":""})");
}

TEST(ManualJsonSerializer, TextsWithinTheLimitsRoundTrip) {
  // These texts have no commas or colons, and no quotes or braces at their ends. A backslash
  // followed by n would not come back: it is written as \\n and read as a backslash and a line
  // feed.
  const TextMap map{{"json/sdk/TapTap.json", "assets/json.ab"},
                    {"with space", " padded value "},
                    {"ctl", "line\nfeed\ttab\rcr\bbs\fff"},
                    {"inner \"quote\" ok", "back\\slash"},
                    {"名前", "値"}};
  EXPECT_EQ(ManualJsonSerializer::Deserialize(ManualJsonSerializer::Serialize(map)), map);
}

TEST(TextMap, SetFindAndOrderAcrossGrowth) {
  TextMap map;
  for (int i = 0; i < 1000; ++i) map.Set("key" + std::to_string(i), std::to_string(i));
  // Setting an existing key changes its value and keeps its place; a second or moved entry would
  // break the size check or the walk at the end.
  map.Set("key5", "five");
  ASSERT_EQ(map.size(), 1000u);
  EXPECT_EQ(*map.Find("key5"), "five");
  EXPECT_EQ(*map.Find("key999"), "999");
  EXPECT_EQ(map.Find("key1000"), nullptr);
  EXPECT_FALSE(map.Contains("Key1"));
  int i = 0;
  for (const auto& [key, value] : map) EXPECT_EQ(key, "key" + std::to_string(i++));
}

}  // namespace
