#pragma once
// A TextMap crosses the bridge as a table of string keys and string values.
// Included by every binding that passes one, so all see one conversion.
#include <string>

#include "platform/lua/convert.h"
#include "platform/lua/stack.h"
#include "shell/text_map.h"

namespace platform::lua {

template <>
struct Conv<App::TextMap> {
  static constexpr bool builtin = true;
  // 2 for a table of strings, 1 for an empty table (it fits lists too).
  static int Match(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TTABLE) return 0;
    StackCheck check(L);
    i = lua_absindex(L, i);
    bool any = false;
    lua_pushnil(L);
    while (lua_next(L, i)) {
      any = true;
      const bool ok = lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TSTRING;
      lua_pop(L, 1);
      if (!ok) {
        lua_pop(L, 1);
        return 0;
      }
    }
    return any ? 2 : 1;
  }
  static App::TextMap Get(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TTABLE) throw ConvertError(Expected(L, i, Name(L)));
    i = lua_absindex(L, i);
    App::TextMap out;
    StackGuard guard(L);  // frees the key and value when a pair does not fit
    StackCheck check(L);
    lua_pushnil(L);
    while (lua_next(L, i)) {
      if (lua_type(L, -2) != LUA_TSTRING) throw ConvertError("table key must be a string");
      std::size_t kn = 0, vn = 0;
      const char* k = lua_tolstring(L, -2, &kn);
      if (lua_type(L, -1) != LUA_TSTRING) {
        throw ConvertError("field '" + std::string(k, kn) + "': " + Expected(L, -1, "string"));
      }
      const char* v = lua_tolstring(L, -1, &vn);
      out.Set(std::string(k, kn), std::string(v, vn));
      lua_pop(L, 1);
    }
    return out;
  }
  static void Push(lua_State* L, const App::TextMap& map) {
    StackCheck check(L, 1);
    lua_createtable(L, 0, static_cast<int>(map.size()));
    for (const auto& [key, value] : map) {
      lua_pushlstring(L, key.data(), key.size());
      lua_pushlstring(L, value.data(), value.size());
      lua_rawset(L, -3);
    }
  }
  static std::string Name(lua_State*) { return "table of string"; }
};

}  // namespace platform::lua
