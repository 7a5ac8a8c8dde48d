/*
 * Converts between JSON text and Lua values without an intermediate document. When decoding, the
 * reader calls Decoder, which builds the tables directly on the Lua stack; when encoding,
 * EncodeValue and EncodeTable recurse through the value and feed a writer. Two marker metatables
 * in the registry record whether a table is an object or an array, so that an empty one keeps its
 * kind on the way back to text. OpenRapidJson creates them and so has to run before the other
 * functions. Unreadable text gives nil and a message, while a value that cannot be encoded raises
 * a Lua error.
 */
#include "platform/lua/rapidjson_module.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/file_read.h"
#include "platform/lua/stack.h"

namespace platform::lua {
namespace {

// The address is the sentinel: rapidjson.null is this light userdata.
char g_null;
// Registry names of the two marker metatables. Their __jsontype field is what Marker reads back.
constexpr const char* kObjectMeta = "korvane.json.object";
constexpr const char* kArrayMeta = "korvane.json.array";
// Nesting limit of decoded documents (keeps the Lua stack bounded) and the
// default limit of encoded ones (also stops reference cycles).
constexpr int kMaxDepth = 1024;

// A nil stored in a table would remove the key, so JSON null needs a value of its own: {"a":null}
// decodes to a table that still has the key a.
void PushNull(lua_State* L) { lua_pushlightuserdata(L, &g_null); }
bool IsNull(lua_State* L, int idx) {
  return lua_type(L, idx) == LUA_TLIGHTUSERDATA && lua_touserdata(L, idx) == &g_null;
}

void SetMarker(lua_State* L, int idx, const char* meta) {
  // The push below shifts negative indices, so idx is made absolute first.
  idx = lua_absindex(L, idx);
  luaL_getmetatable(L, meta);
  lua_setmetatable(L, idx);
}

bool IsMarkerTable(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  for (const char* meta : {kObjectMeta, kArrayMeta}) {
    luaL_getmetatable(L, meta);
    // Compares identity without calling __eq. Each round pops the metatable it pushed, so the
    // stack is level on both ways out.
    const bool same = lua_rawequal(L, idx, -1);
    lua_pop(L, 1);
    if (same) return true;
  }
  return false;
}

// object(t) / array(t): a table with a metatable of its own keeps it and gets
// __jsontype set on it; one without, or with a marker of ours (shared by
// every decoded table), gets the marker of the kind.
void MarkTable(lua_State* L, int idx, const char* meta, const char* kind) {
  idx = lua_absindex(L, idx);
  if (!lua_getmetatable(L, idx)) {
    SetMarker(L, idx, meta);
    return;
  }
  if (IsMarkerTable(L, -1)) {
    // Writing __jsontype into a shared marker would change the kind of all tables that carry it;
    // swapping the metatable affects this one alone.
    lua_pop(L, 1);
    SetMarker(L, idx, meta);
    return;
  }
  lua_pushstring(L, kind);
  lua_setfield(L, -2, "__jsontype");
  lua_pop(L, 1);
}

// "object", "array" or nullptr, from the metatable's __jsontype.
const char* Marker(lua_State* L, int idx) {
  // The result points to a literal and not to the Lua string, so it stays valid after the pop. Any
  // other __jsontype value counts as no marker.
  const char* kind = nullptr;
  // luaL_getmetafield pushes nothing when the field is missing, which is why the pop is inside the
  // branch.
  if (luaL_getmetafield(L, idx, "__jsontype") != LUA_TNIL) {
    const char* s = lua_tostring(L, -1);
    if (s && std::string_view(s) == "object") kind = "object";
    if (s && std::string_view(s) == "array") kind = "array";
    lua_pop(L, 1);
  }
  return kind;
}

// ---- decode ---------------------------------------------------------------

struct Decoder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Decoder> {
  // A container still being filled. For an array, n is the last index written; an object leaves it
  // at 0.
  struct Open {
    bool array;
    lua_Integer n;
  };
  lua_State* L;
  std::vector<Open> open;
  // Set when Begin refuses a container, so that Decode can tell this stop from a syntax error.
  bool tooDeep = false;

  explicit Decoder(lua_State* l) : L(l) {}

  // Stores the value on top of the stack in the innermost open container. For {"a":[5]} the stack
  // grows to object, "a", array, 5; the 5 goes into the array at index 1, and once the array is
  // closed it is stored in the object under "a", which leaves just the object.
  bool Add() {
    if (open.empty()) return true;  // the root stays on the stack
    Open& o = open.back();
    if (o.array)
      lua_rawseti(L, -2, ++o.n);
    else
      lua_rawset(L, -3);
    return true;
  }
  bool Null() {
    PushNull(L);
    return Add();
  }
  bool Bool(bool b) {
    lua_pushboolean(L, b);
    return Add();
  }
  bool Int(int i) {
    lua_pushinteger(L, i);
    return Add();
  }
  bool Uint(unsigned u) {
    lua_pushinteger(L, static_cast<lua_Integer>(u));
    return Add();
  }
  bool Int64(int64_t i) {
    lua_pushinteger(L, static_cast<lua_Integer>(i));
    return Add();
  }
  bool Uint64(uint64_t u) {
    // A value above 9223372036854775807 would turn negative as a Lua integer, so it becomes a
    // float and may lose its low digits.
    if (u > static_cast<uint64_t>(std::numeric_limits<lua_Integer>::max()))
      lua_pushnumber(L, static_cast<lua_Number>(u));
    else
      lua_pushinteger(L, static_cast<lua_Integer>(u));
    return Add();
  }
  bool Double(double d) {
    lua_pushnumber(L, d);
    return Add();
  }
  bool String(const char* s, rapidjson::SizeType n, bool) {
    lua_pushlstring(L, s, n);
    return Add();
  }
  bool Begin(bool array) {
    // The container that would be number 1025 in depth is refused. The stack slots cover the new
    // table with its metatable, and later a key with its value; deeper levels reserve their own.
    // Returning false makes the reader stop.
    if (static_cast<int>(open.size()) >= kMaxDepth || !lua_checkstack(L, 4)) {
      tooDeep = true;
      return false;
    }
    lua_newtable(L);
    SetMarker(L, -1, array ? kArrayMeta : kObjectMeta);
    open.push_back({array, 0});
    return true;
  }
  bool StartObject() { return Begin(false); }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    // The key waits on the stack, just above its object, until Add takes it together with the
    // value.
    lua_pushlstring(L, s, n);
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    // The container leaves the list before Add runs, so that it is stored in its parent and not in
    // itself.
    open.pop_back();
    return Add();
  }
  bool StartArray() { return Begin(true); }
  bool EndArray(rapidjson::SizeType) {
    open.pop_back();
    return Add();
  }
};

// Pushes the value, or nil and a message.
int Decode(lua_State* L, std::string_view text) {
  // Skips a UTF-8 byte order mark, which the reader would reject. Offsets in error messages count
  // from after it.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int base = lua_gettop(L);
  Decoder handler(L);
  rapidjson::Reader reader;
  rapidjson::MemoryStream ms(text.data(), text.size());
  // The iterative mode keeps the parser's own nesting off the C++ stack, so deep input meets the
  // limit in Begin first.
  rapidjson::ParseResult ok = reader.Parse<rapidjson::kParseIterativeFlag>(ms, handler);
  // The reader takes a NUL for the end of the text; the text has its own
  // length, so a NUL after the document is a value that follows the root.
  if (ok && ms.Tell() != text.size()) ok.Set(rapidjson::kParseErrorDocumentRootNotSingular, ms.Tell());
  if (ok) return 1;
  // A failed parse can leave half-built tables and keys behind; they go before nil and the message
  // are pushed.
  lua_settop(L, base);
  lua_pushnil(L);
  if (handler.tooDeep)
    lua_pushfstring(L, "nesting too deep (%d)", static_cast<int>(ok.Offset()));
  else
    lua_pushfstring(L, "%s (%d)", rapidjson::GetParseError_En(ok.Code()), static_cast<int>(ok.Offset()));
  return 2;
}

// ---- encode ---------------------------------------------------------------

struct EncodeOptions {
  bool pretty = false;
  bool sortKeys = false;
  bool emptyTableAsArray = false;
  int maxDepth = kMaxDepth;
};

// Carries a failure out of the recursion. EncodeArg catches it and turns it into a Lua error.
struct EncodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A table is written as an array when marked so, or when its keys are
// exactly 1..n; an empty unmarked table is an object unless asked otherwise.
bool IsArrayTable(lua_State* L, int idx, const EncodeOptions& opt) {
  // A marker wins over the contents. The index has to be absolute, because the loop below pushes
  // onto the stack.
  if (const char* m = Marker(L, idx)) return m[0] == 'a';
  lua_Integer count = 0, max = 0;
  lua_pushnil(L);
  while (lua_next(L, idx)) {
    lua_pop(L, 1);
    // Here the value is already popped and the key is on top. Leaving early has to pop the key
    // too, since lua_next will not consume it.
    if (!lua_isinteger(L, -1) || lua_tointeger(L, -1) < 1) {
      lua_pop(L, 1);
      return false;
    }
    max = std::max(max, lua_tointeger(L, -1));
    ++count;
  }
  if (count == 0) return opt.emptyTableAsArray;
  // Keys are distinct and at least 1, so count equals max exactly when none is missing. Keys 1, 2,
  // 4 give count 3 and max 4, and the table is written as an object.
  return count == max;
}

// JSON names are text, so the integer key 10 becomes "10"; a boolean or table key is an error.
std::string KeyText(lua_State* L, int idx) {
  int t = lua_type(L, idx);
  if (t != LUA_TSTRING && t != LUA_TNUMBER)
    throw EncodeError(std::string("table key must be a number or a string, got ") + luaL_typename(L, idx));
  lua_pushvalue(L, idx);  // tostring on a copy keeps lua_next's key intact
  size_t n;
  const char* s = lua_tolstring(L, -1, &n);
  std::string out(s, n);
  lua_pop(L, 1);
  return out;
}

template <class W>
void EncodeValue(lua_State* L, int idx, W& w, const EncodeOptions& opt, int depth);

template <class W>
void EncodeTable(lua_State* L, int idx, W& w, const EncodeOptions& opt, int depth) {
  // The outermost table has depth 1. With max_depth 1, {1, 2} can be encoded and {{1}} cannot.
  if (depth > opt.maxDepth) throw EncodeError("nesting too deep");
  if (!lua_checkstack(L, 6)) throw EncodeError("nesting too deep");
  if (IsArrayTable(L, idx, opt)) {
    w.StartArray();
    // A hole within the length is written as null, which can happen in a table marked as an array.
    lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(L, idx, i);
      EncodeValue(L, lua_gettop(L), w, opt, depth);
      lua_pop(L, 1);
    }
    w.EndArray();
    return;
  }
  w.StartObject();
  if (opt.sortKeys) {
    // Pairs the text of each key with its position in a side table of original keys. The text
    // alone could not find the value again, since "1" and the integer 1 are different keys. The
    // order is by bytes, so "10" comes before "9".
    std::vector<std::pair<std::string, lua_Integer>> keys;
    lua_newtable(L);  // the keys themselves, by position
    int tmp = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, idx)) {
      lua_pop(L, 1);
      keys.emplace_back(KeyText(L, -1), static_cast<lua_Integer>(keys.size() + 1));
      // lua_rawseti pops what it stores, and lua_next still needs the key, so a copy is stored.
      lua_pushvalue(L, -1);
      lua_rawseti(L, tmp, keys.back().second);
    }
    std::sort(keys.begin(), keys.end());
    for (auto& [text, pos] : keys) {
      w.Key(text.data(), static_cast<rapidjson::SizeType>(text.size()));
      lua_rawgeti(L, tmp, pos);
      // Raw access matches lua_next, which does not call metamethods either.
      lua_rawget(L, idx);
      EncodeValue(L, lua_gettop(L), w, opt, depth);
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  } else {
    lua_pushnil(L);
    while (lua_next(L, idx)) {
      std::string text = KeyText(L, -2);
      w.Key(text.data(), static_cast<rapidjson::SizeType>(text.size()));
      EncodeValue(L, lua_gettop(L), w, opt, depth);
      lua_pop(L, 1);
    }
  }
  w.EndObject();
}

// Writes one value and leaves the stack as it was. The index must be absolute; the callers pass
// lua_gettop or an argument number.
template <class W>
void EncodeValue(lua_State* L, int idx, W& w, const EncodeOptions& opt, int depth) {
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
      w.Null();
      return;
    case LUA_TBOOLEAN:
      w.Bool(lua_toboolean(L, idx) != 0);
      return;
    case LUA_TNUMBER:
      if (lua_isinteger(L, idx)) {
        w.Int64(static_cast<int64_t>(lua_tointeger(L, idx)));
      } else {
        double d = lua_tonumber(L, idx);
        // JSON has no notation for these numbers.
        if (!std::isfinite(d)) throw EncodeError("NaN and infinity cannot be encoded");
        // An integral float that a 64-bit integer holds is written as one
        // (1990.0 gives 1990); larger ones keep their fraction (1e20 gives
        // 100000000000000000000.0).
        if (d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
          w.Int64(static_cast<int64_t>(d));
        else
          w.Double(d);
      }
      return;
    case LUA_TSTRING: {
      size_t n;
      const char* s = lua_tolstring(L, idx, &n);
      w.String(s, static_cast<rapidjson::SizeType>(n));
      return;
    }
    case LUA_TTABLE:
      // Depth grows here alone, so scalars do not count as a level.
      EncodeTable(L, idx, w, opt, depth + 1);
      return;
    case LUA_TLIGHTUSERDATA:
      if (IsNull(L, idx)) {
        w.Null();
        return;
      }
      [[fallthrough]];
    default:
      throw EncodeError(std::string("value of type ") + luaL_typename(L, idx) + " cannot be encoded");
  }
}

// Each field stays on the stack until the common pop at the end. The flags follow Lua truth, so
// pretty = 0 turns pretty printing on.
EncodeOptions ReadOptions(lua_State* L, int idx) {
  EncodeOptions opt;
  if (lua_isnoneornil(L, idx)) return opt;
  luaL_checktype(L, idx, LUA_TTABLE);
  lua_getfield(L, idx, "pretty");
  opt.pretty = lua_toboolean(L, -1);
  lua_getfield(L, idx, "sort_keys");
  opt.sortKeys = lua_toboolean(L, -1);
  lua_getfield(L, idx, "empty_table_as_array");
  opt.emptyTableAsArray = lua_toboolean(L, -1);
  lua_getfield(L, idx, "max_depth");
  if (!lua_isnil(L, -1)) {
    lua_Integer d = luaL_checkinteger(L, -1);
    // Scripts can lower the limit but not raise it: 0 becomes 1 and 5000 becomes 1024.
    opt.maxDepth = static_cast<int>(std::clamp<lua_Integer>(d, 1, kMaxDepth));
  }
  lua_pop(L, 4);
  return opt;
}

// Encodes argument 1 with the options at optIdx; a value JSON cannot hold
// raises "<who>: <reason>".
std::string EncodeArg(lua_State* L, int optIdx, const char* who) {
  EncodeOptions opt = ReadOptions(L, optIdx);
  std::string err;
  try {
    rapidjson::StringBuffer sb;
    // The two writers are different types, which is why the encoding functions are templates.
    if (opt.pretty) {
      rapidjson::PrettyWriter<rapidjson::StringBuffer> w(sb);
      EncodeValue(L, 1, w, opt, 0);
    } else {
      rapidjson::Writer<rapidjson::StringBuffer> w(sb);
      EncodeValue(L, 1, w, opt, 0);
    }
    return std::string(sb.GetString(), sb.GetSize());
  } catch (const EncodeError& e) {
    err = std::string(who) + ": " + e.what();
  }
  // The message is passed as an argument, so a percent sign in it is not read as a format.
  luaL_error(L, "%s", err.c_str());
  // Not reached, because luaL_error does not return.
  return {};
}

int LDecode(lua_State* L) {
  StackCheck check(L);
  size_t n;
  // Taking the length keeps embedded NUL bytes visible to Decode. The view stays valid because the
  // string remains argument 1.
  const char* s = luaL_checklstring(L, 1, &n);
  return check.Results(Decode(L, std::string_view(s, n)));
}

int LEncode(lua_State* L) {
  StackCheck check(L);
  luaL_checkany(L, 1);
  std::string out = EncodeArg(L, 2, "rapidjson.encode");
  lua_pushlstring(L, out.data(), out.size());
  return check.Results(1);
}

int LLoad(lua_State* L) {
  StackCheck check(L);
  std::string path = luaL_checkstring(L, 1);
  auto text = engine::ReadWholeFile(path);
  if (!text) {
    lua_pushnil(L);
    lua_pushfstring(L, "cannot open %s", path.c_str());
    return check.Results(2);
  }
  return check.Results(Decode(L, *text));
}

int LDump(lua_State* L) {
  StackCheck check(L);
  luaL_checkany(L, 1);
  std::string path = luaL_checkstring(L, 2);
  // Encoding comes before the file is opened and truncated, so a value that cannot be encoded
  // leaves an existing file untouched.
  std::string out = EncodeArg(L, 3, "rapidjson.dump");
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!f) {
    lua_pushnil(L);
    lua_pushfstring(L, "cannot write %s", path.c_str());
    return check.Results(2);
  }
  lua_pushboolean(L, 1);
  return check.Results(1);
}

// Marks the given table in place and returns that same table, or a new one when the argument is
// missing or nil.
int Mark(lua_State* L, const char* meta, const char* kind) {
  StackCheck check(L);
  if (lua_isnoneornil(L, 1)) {
    lua_newtable(L);
  } else {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushvalue(L, 1);
  }
  MarkTable(L, lua_gettop(L), meta, kind);
  return check.Results(1);
}
int LObject(lua_State* L) { return Mark(L, kObjectMeta, "object"); }
int LArray(lua_State* L) { return Mark(L, kArrayMeta, "array"); }
int LIsObject(lua_State* L) {
  StackCheck check(L);
  const char* m = lua_istable(L, 1) ? Marker(L, 1) : nullptr;
  lua_pushboolean(L, m && m[0] == 'o');
  return check.Results(1);
}
// Tests the marker and not the contents: isarray({1, 2}) is false, although encode writes that
// table as an array.
int LIsArray(lua_State* L) {
  StackCheck check(L);
  const char* m = lua_istable(L, 1) ? Marker(L, 1) : nullptr;
  lua_pushboolean(L, m && m[0] == 'a');
  return check.Results(1);
}

}  // namespace

int OpenRapidJson(lua_State* L) {
  StackCheck check(L);
  // The metatable is pushed whether it is new or already registered, so two values are popped
  // below in both cases.
  if (luaL_newmetatable(L, kObjectMeta)) {
    lua_pushstring(L, "object");
    lua_setfield(L, -2, "__jsontype");
  }
  if (luaL_newmetatable(L, kArrayMeta)) {
    lua_pushstring(L, "array");
    lua_setfield(L, -2, "__jsontype");
  }
  lua_pop(L, 2);
  static const luaL_Reg fns[] = {
      {"decode", LDecode}, {"encode", LEncode},     {"load", LLoad},       {"dump", LDump},
      {"object", LObject}, {"array", LArray},       {"isobject", LIsObject}, {"isarray", LIsArray},
      {nullptr, nullptr},
  };
  luaL_newlib(L, fns);
  PushNull(L);
  lua_setfield(L, -2, "null");
  lua_pushstring(L, "rapidjson");
  lua_setfield(L, -2, "_NAME");
  return check.Results(1);
}

}  // namespace platform::lua
