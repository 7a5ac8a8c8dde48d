#pragma once
// ScriptArg across the bridge: nil, booleans, integers, numbers and strings
// travel as themselves; every other script value (tables, functions,
// userdata) is kept by a registry reference and comes back as the same
// value. Engine objects made on the C++ side are pushed as their bound class.
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "components/script_arg.h"
#include "platform/lua/convert.h"
#include "platform/lua/value.h"

namespace App::script_arg {
// Marks the handles this bridge made (each a platform::lua::Value), so it
// only unpacks its own.
inline constexpr char kLuaValueKind = 0;
}  // namespace App::script_arg

template <>
struct platform::lua::Conv<App::ScriptArg> {
  static constexpr bool builtin = true;
  // Any value fits, a missing one too (null).
  static int Match(lua_State*, int) { return 2; }
  static App::ScriptArg Get(lua_State* L, int i) {
    switch (lua_type(L, i)) {
      case LUA_TNONE:
      case LUA_TNIL:
        return {};
      case LUA_TBOOLEAN:
        return App::ScriptArg(lua_toboolean(L, i) != 0);
      case LUA_TNUMBER:
        if (lua_isinteger(L, i)) return App::ScriptArg(static_cast<std::int64_t>(lua_tointeger(L, i)));
        return App::ScriptArg(static_cast<double>(lua_tonumber(L, i)));
      case LUA_TSTRING: {
        size_t n;
        const char* s = lua_tolstring(L, i, &n);
        return App::ScriptArg(std::string(s, n));
      }
      default:
        return App::ScriptArg::FromOpaque(std::make_shared<const Value>(Value::FromStack(L, i)),
                                          &App::script_arg::kLuaValueKind);
    }
  }
  static void Push(lua_State* L, const App::ScriptArg& a) {
    std::visit(
        [L](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::monostate>) {
            lua_pushnil(L);
          } else if constexpr (std::is_same_v<V, bool>) {
            lua_pushboolean(L, v);
          } else if constexpr (std::is_same_v<V, std::int64_t>) {
            lua_pushinteger(L, static_cast<lua_Integer>(v));
          } else if constexpr (std::is_same_v<V, double>) {
            lua_pushnumber(L, static_cast<lua_Number>(v));
          } else if constexpr (std::is_same_v<V, std::string>) {
            lua_pushlstring(L, v.data(), v.size());
          } else if constexpr (std::is_same_v<V, std::shared_ptr<engine::Object>>) {
            PushShared(L, v);
          } else {
            // Another environment's value (or another bridge's) is nil here.
            if (v.kind == &App::script_arg::kLuaValueKind)
              static_cast<const Value*>(v.handle.get())->Push(L);
            else
              lua_pushnil(L);
          }
        },
        a.value());
  }
  static std::string Name(lua_State*) { return "any value"; }
};
