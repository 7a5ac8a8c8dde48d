/*
 * Drives the JSON module from Lua source text and compares what comes back with exact strings,
 * values or error fragments. The fixture gives each test a new environment in which the module is
 * registered, required and kept in the global `json`, so later snippets can name it directly.
 * Encoding goes through one helper that builds a Lua call and reads its string result, while
 * decoding is checked with Lua predicates or on the Lua stack itself. Two ways of failing are kept
 * apart: a value that cannot be encoded raises a Lua error, whereas malformed text makes decode
 * return nil and a message.
 */
#include "platform/lua/rapidjson_module.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/lua/env.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using namespace platform::lua;
using platform::lua::testing::ErrorOf;
using platform::lua::testing::Eval;

class RapidJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration has to come before the require below, which finds the module under this name.
    env.RegisterBuiltin("rapidjson", OpenRapidJson);
    env.DoString("json = require('rapidjson')");
  }
  // Both arguments are Lua source that is pasted into the call, so a text value needs its own Lua
  // quotes. Leaving out `opts` passes an explicit nil.
  std::string Encode(const std::string& value, const std::string& opts = "nil") {
    return Eval<std::string>(env, "json.encode(" + value + ", " + opts + ")");
  }
  Env env;
};

TEST_F(RapidJsonTest, EncodesLuaValues) {
  struct Case {
    const char* value;
    const char* opts;
    const char* json;
  };
  // In Lua `^` binds tighter than unary minus, so "-2.0^63" is -(2^63), the smallest 64-bit
  // integer, and is written as one. Its positive twin is one above math.maxinteger and stays a
  // float. Keys 1 and 3 leave a hole, so that table becomes an object, while json.null fills the
  // same hole and keeps the array.
  const Case cases[] = {
      {"nil", "nil", "null"},
      {"json.null", "nil", "null"},
      {"true", "nil", "true"},
      {"42", "nil", "42"},
      {"-7", "nil", "-7"},
      {"1.5", "nil", "1.5"},
      // An integral float that fits a 64-bit integer is written as one.
      {"2.0", "nil", "2"},
      {"1.99e3", "nil", "1990"},
      {"-100E5", "nil", "-10000000"},
      {"-2.0^63", "nil", "-9223372036854775808"},
      {"2.0^63", "nil", "9223372036854776000.0"},  // shortest digits, then zeros
      {"1E20", "nil", "100000000000000000000.0"},
      {"{1.0, 2.5}", "nil", "[1,2.5]"},
      {"math.maxinteger", "nil", "9223372036854775807"},
      {"'a\"b\\n\\0'", "nil", R"("a\"b\n\u0000")"},
      {"'\xE4\xB8\xAD'", "nil", "\"\xE4\xB8\xAD\""},
      {"{}", "nil", "{}"},
      {"{}", "{empty_table_as_array = true}", "[]"},
      {"json.array({})", "nil", "[]"},
      {"json.object({1, 2})", "nil", R"({"1":1,"2":2})"},
      {"{1, 'two', {3}}", "nil", R"([1,"two",[3]])"},
      {"{1, json.null, 3}", "nil", "[1,null,3]"},
      {"{[1] = 'a', [3] = 'c'}", "{sort_keys = true}", R"({"1":"a","3":"c"})"},
      {"{b = 1, a = {c = true}, [10] = 0}", "{sort_keys = true}", R"({"10":0,"a":{"c":true},"b":1})"},
      {"{a = {1, 2}}", "{pretty = true}", "{\n    \"a\": [\n        1,\n        2\n    ]\n}"},
  };
  for (const auto& c : cases) EXPECT_EQ(Encode(c.value, c.opts), c.json) << c.value;
}

TEST_F(RapidJsonTest, EncodeRefusesWhatJsonCannotHold) {
  struct Case {
    const char* code;
    const char* fragment;
  };
  // The table that contains itself runs into the depth limit, so a cycle ends in the nesting error
  // and not in an endless walk.
  const Case cases[] = {
      {"json.encode(0/0)", "NaN and infinity cannot be encoded"},
      {"json.encode({x = math.huge})", "NaN and infinity cannot be encoded"},
      {"json.encode(print)", "value of type function cannot be encoded"},
      {"json.encode({[true] = 1})", "table key must be a number or a string, got boolean"},
      {"local t = {} t.self = t json.encode(t)", "nesting too deep"},
      {"json.encode({{{}}}, {max_depth = 2})", "nesting too deep"},
  };
  for (const auto& c : cases) {
    std::string err = ErrorOf(env, c.code);
    EXPECT_NE(err.find(c.fragment), std::string::npos) << c.code << " -> " << err;
  }
  // The three levels refused at max_depth = 2 pass at 3, so the limit itself is still allowed. The
  // two outer tables hold an element and become arrays; the empty innermost one becomes {}.
  EXPECT_EQ(Encode("{{{}}}", "{max_depth = 3}"), "[[{}]]");
}

TEST_F(RapidJsonTest, DecodesAndRoundTrips) {
  env.DoString(R"(
    v = json.decode('\xEF\xBB\xBF{"i": 12, "big": 18446744073709551615, "f": 1.0, "e": 1e2,'
                    .. ' "s": "x\\u0000y\\u4e2d", "n": null, "a": [1, [2, {}]], "t": true}')
  )");
  EXPECT_TRUE(Eval<bool>(env, "math.type(v.i) == 'integer' and v.i == 12"));
  // 18446744073709551615 is 2^64 - 1, above the largest Lua integer 2^63 - 1, so it arrives as a
  // float.
  EXPECT_TRUE(Eval<bool>(env, "math.type(v.big) == 'float'"));
  EXPECT_TRUE(Eval<bool>(env, "math.type(v.f) == 'float' and v.f == 1"));
  EXPECT_TRUE(Eval<bool>(env, "v.e == 100"));
  // The text holds a NUL, so the length is given: x, NUL, y and three UTF-8 bytes make 6.
  EXPECT_EQ(Eval<std::string>(env, "v.s"), std::string("x\0y\xE4\xB8\xAD", 6));
  EXPECT_TRUE(Eval<bool>(env, "v.n == json.null"));
  EXPECT_TRUE(Eval<bool>(env, "json.isobject(v) and json.isarray(v.a) and json.isobject(v.a[2][2])"));
  // An empty table that nothing has marked is neither kind, although encode writes it as {}. A
  // number gives false and no error.
  EXPECT_FALSE(Eval<bool>(env, "json.isarray({}) or json.isobject({}) or json.isarray(1)"));
  // Decoded empty containers keep their kind when encoded again.
  EXPECT_EQ(Encode("json.decode('{\"a\":[],\"o\":{}}')", "{sort_keys = true}"), R"({"a":[],"o":{}})");
  EXPECT_EQ(Encode("json.decode('[1,null,3]')"), "[1,null,3]");
  // null becomes json.null, which is not nil, so the middle element keeps its place and the length
  // stays 3.
  EXPECT_EQ(Eval<int>(env, "#json.decode('[1,null,3]')"), 3);
}

TEST_F(RapidJsonTest, MalformedInputGivesNilAndMessage) {
  const char* inputs[] = {
      "", "{", "[1,", "{\"a\" 1}", "[1] 2", "nul", "\"unterminated", "{\"a\":}", "[01]", "NaN", "\"\\x\"",
      "[1,]", "\xEF\xBB\xBF", "\xff\xfe", "{\"a\":1,}", "[\"\\uD800\"]",
  };
  for (const char* in : inputs) {
    // The call goes through the C API so that both results can be seen; LUA_OK shows that nothing
    // was raised. The `json` table stays below the results, so the stack is cleared before the
    // next input.
    lua_State* L = env.L();
    lua_getglobal(L, "json");
    lua_getfield(L, -1, "decode");
    lua_pushstring(L, in);
    ASSERT_EQ(lua_pcall(L, 1, 2, 0), LUA_OK) << in;
    EXPECT_TRUE(lua_isnil(L, -2)) << in;
    EXPECT_TRUE(lua_isstring(L, -1)) << in;
    lua_settop(L, 0);
  }
  EXPECT_EQ(Eval<std::string>(env, "select(2, json.decode('[1,'))"), "Invalid value. (3)");
  // Deep nesting is refused, not a stack overflow.
  EXPECT_EQ(Eval<std::string>(env, "select(2, json.decode(string.rep('[', 100000)))"), "nesting too deep (1024)");
  // 1000 levels lie below the limit of 1024 named in the message above. The outermost array holds
  // one element, hence 1.
  EXPECT_EQ(Eval<int>(env, "#json.decode(string.rep('[', 1000) .. string.rep(']', 1000))"), 1);
  // A wrong argument type raises an error, unlike malformed text.
  EXPECT_NE(ErrorOf(env, "json.decode({})").find("bad argument #1 to 'decode'"), std::string::npos);
}

TEST_F(RapidJsonTest, DecodeReadsTheWholeTextNulsIncluded) {
  struct Case {
    const char* code;
    const char* message;
  };
  // The number in brackets is a byte offset from zero: in '[1] \0' four bytes precede the NUL, so
  // it is 4. Reading the text as a C string would stop at the NUL and accept '123\0' as 123.
  const Case cases[] = {
      {"json.decode('123\\0')", "The document root must not be followed by other values. (3)"},
      {"json.decode('[1] \\0')", "The document root must not be followed by other values. (4)"},
      {"json.decode('\\0')", "The document is empty. (0)"},
      {"json.decode('[1,\\0 2]')", "Invalid value. (3)"},
  };
  for (const auto& c : cases) {
    // The comparison looks at the first result alone, so the message needs a second call with
    // select.
    EXPECT_TRUE(Eval<bool>(env, std::string(c.code) + " == nil")) << c.code;
    EXPECT_EQ(Eval<std::string>(env, std::string("select(2, ") + c.code + ")"), c.message) << c.code;
  }
  EXPECT_EQ(Eval<std::string>(env, "json.decode('\"a\\\\u0000b\"')"), std::string("a\0b", 3));
}

TEST_F(RapidJsonTest, ObjectAndArrayKeepATablesOwnMetatable) {
  env.DoString(R"(
    mt = {__index = {x = 1}}
    t = json.array(setmetatable({}, mt))
    u = json.object(setmetatable({1, 2}, {}))
  )");
  // The mark goes into the metatable the table already has; replacing that metatable would lose
  // `__index` and with it t.x.
  EXPECT_TRUE(Eval<bool>(env, "getmetatable(t) == mt and mt.__jsontype == 'array' and t.x == 1"));
  EXPECT_TRUE(Eval<bool>(env, "json.isarray(t) and json.isobject(u)"));
  EXPECT_EQ(Encode("t"), "[]");
  EXPECT_EQ(Encode("u", "{sort_keys = true}"), R"({"1":1,"2":2})");
  // Retyping a decoded table leaves every other decoded table as it was.
  env.DoString("d = json.object(json.decode('[1, 2]'))");
  EXPECT_EQ(Encode("d", "{sort_keys = true}"), R"({"1":1,"2":2})");
  EXPECT_EQ(Encode("json.decode('[]')"), "[]");
  EXPECT_EQ(Encode("json.array(json.decode('{}'))"), "[]");
  EXPECT_EQ(Encode("json.decode('{}')"), "{}");
}

TEST_F(RapidJsonTest, LoadAndDumpFiles) {
  // The process id keeps test processes that run at the same time from sharing the file. The path
  // is pasted into single-quoted Lua strings, so it must hold no quote or backslash.
  auto path = (std::filesystem::temp_directory_path() /
               ("korvane_rapidjson_test_" + std::to_string(::getpid()) + ".json"))
                  .string();
  env.DoString("ok = json.dump({name = 'x', list = {1, 2}}, '" + path + "', {sort_keys = true})");
  EXPECT_TRUE(Eval<bool>(env, "ok"));
  EXPECT_EQ(Eval<std::string>(env, "json.load('" + path + "').name"), "x");
  EXPECT_EQ(Eval<int>(env, "#json.load('" + path + "').list"), 2);
  std::filesystem::remove(path);
  EXPECT_EQ(Eval<std::string>(env, "select(2, json.load('" + path + "'))"), "cannot open " + path);
  auto folder = std::filesystem::temp_directory_path().string();
  // On POSIX systems a directory can sometimes be opened for reading and fail only at the read;
  // load has to report it like a missing file.
  EXPECT_EQ(Eval<std::string>(env, "select(2, json.load('" + folder + "'))"), "cannot open " + folder);
  // A dump that cannot open its target returns nil and does not raise.
  EXPECT_TRUE(Eval<bool>(env, "json.dump({}, '/nonexistent-dir/x.json') == nil"));
}

}  // namespace
