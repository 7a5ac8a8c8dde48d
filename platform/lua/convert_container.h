#pragma once
// Conversions of containers: bytes (a string or a sequence of 0-255), lists
// (sequence tables), maps with text keys, optional values. Elements are
// built-ins or copies of bound values; each conversion checks its stack
// (StackCheck) and frees each element's slot.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/lua/convert_scalar.h"
#include "platform/lua/stack.h"

namespace platform::lua {

namespace detail {

// Element conversions of containers: built-ins and copies of bound values.
template <class T>
struct Elem {
  static int Match(lua_State* L, int i) {
    if constexpr (Builtin<T>)
      return Conv<T>::Match(L, i);
    else
      return ClassConv<T>::Match(L, i);
  }
  static T Get(lua_State* L, int i) {
    if constexpr (Builtin<T>)
      return Conv<T>::Get(L, i);
    else
      return *ClassConv<T>::Get(L, i);
  }
  static std::string Name(lua_State* L) {
    if constexpr (Builtin<T>)
      return Conv<T>::Name(L);
    else
      return ClassConv<T>::Name(L);
  }
};

// Sequence tables, elements 1..#t. The match level is the lowest of the
// elements' levels, 0 when one does not fit, `empty` for an empty table.
template <class E>
int MatchSequence(lua_State* L, int i, int empty) {
  StackCheck check(L);
  i = lua_absindex(L, i);
  lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
  if (n == 0) return empty;
  luaL_checkstack(L, 4, "nested table too deep");
  int level = 2;
  for (lua_Integer k = 1; k <= n; ++k) {
    lua_rawgeti(L, i, k);
    int m = E::Match(L, -1);
    lua_pop(L, 1);
    if (!m) return 0;
    level = std::min(level, m);
  }
  return level;
}

// A wrong element is named by its position.
template <class T, class E>
std::vector<T> GetSequence(lua_State* L, int i) {
  std::vector<T> out;
  i = lua_absindex(L, i);
  lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
  out.reserve(static_cast<size_t>(n));
  // Nested containers take a few slots per level.
  luaL_checkstack(L, 4, "nested table too deep");
  for (lua_Integer k = 1; k <= n; ++k) {
    StackGuard g(L);  // before the push, so each element's slot is freed
    lua_rawgeti(L, i, k);
    StackCheck check(L);  // the element's own conversion is balanced
    try {
      out.push_back(E::Get(L, -1));
    } catch (const ConvertError& e) {
      throw ConvertError("element " + std::to_string(k) + ": " + e.what());
    }
  }
  return out;
}

// True when the table at i has keys other than 1..rawlen.
inline bool HasNonSequenceKeys(lua_State* L, int i, lua_Integer n) {
  StackCheck check(L);
  i = lua_absindex(L, i);
  lua_pushnil(L);
  while (lua_next(L, i)) {
    lua_pop(L, 1);
    bool seq = lua_isinteger(L, -1) && lua_tointeger(L, -1) >= 1 && lua_tointeger(L, -1) <= n;
    if (!seq) {
      lua_pop(L, 1);
      return true;
    }
  }
  return false;
}

}  // namespace detail

// Bytes: a Lua string, or a sequence of integers 0-255.
template <>
struct Conv<std::vector<uint8_t>> {
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) {
    int t = lua_type(L, i);
    if (t == LUA_TSTRING) return 2;
    if (t != LUA_TTABLE) return 0;
    return detail::MatchSequence<Conv<uint8_t>>(L, i, 1) > 0 ? 1 : 0;
  }
  static std::vector<uint8_t> Get(lua_State* L, int i) {
    int t = lua_type(L, i);
    if (t == LUA_TSTRING) {
      size_t n;
      const char* s = lua_tolstring(L, i, &n);
      return std::vector<uint8_t>(s, s + n);
    }
    if (t != LUA_TTABLE) throw ConvertError(Expected(L, i, "bytes"));
    return detail::GetSequence<uint8_t, Conv<uint8_t>>(L, i);
  }
  static void Push(lua_State* L, const std::vector<uint8_t>& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
  static std::string Name(lua_State*) { return "bytes"; }
};

// Lists: sequence tables. An empty table fits lists and maps with level 1.
template <class T>
  requires(!std::is_same_v<T, uint8_t>)
struct Conv<std::vector<T>> {
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TTABLE) return 0;
    lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
    if (detail::HasNonSequenceKeys(L, i, n)) return 0;
    return detail::MatchSequence<detail::Elem<T>>(L, i, 1);
  }
  static std::vector<T> Get(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TTABLE) throw ConvertError(Expected(L, i, Name(L)));
    return detail::GetSequence<T, detail::Elem<T>>(L, i);
  }
  static void Push(lua_State* L, const std::vector<T>& v) {
    luaL_checkstack(L, 4, "nested table too deep");
    StackCheck check(L, 1);
    lua_createtable(L, static_cast<int>(v.size()), 0);
    lua_Integer k = 1;
    for (const auto& e : v) {
      detail::PushResult<const T&>(L, e);
      lua_rawseti(L, -2, k++);
    }
  }
  static std::string Name(lua_State* L) { return "table of " + detail::Elem<T>::Name(L); }
};

namespace detail {
// Maps of texts: tables with string keys.
template <class M>
struct MapConv {
  using V = typename M::mapped_type;
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TTABLE) return 0;
    StackCheck check(L);
    i = lua_absindex(L, i);
    int level = 2;
    bool any = false;
    luaL_checkstack(L, 4, "nested table too deep");
    lua_pushnil(L);
    while (lua_next(L, i)) {
      any = true;
      int m = lua_type(L, -2) == LUA_TSTRING ? Elem<V>::Match(L, -1) : 0;
      lua_pop(L, 1);
      if (!m) {
        lua_pop(L, 1);
        return 0;
      }
      level = std::min(level, m);
    }
    return any ? level : 1;
  }
  static M Get(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TTABLE) throw ConvertError(Expected(L, i, Name(L)));
    i = lua_absindex(L, i);
    M out;
    StackGuard g(L);  // frees the key and value when an element does not fit
    StackCheck check(L);
    luaL_checkstack(L, 4, "nested table too deep");
    lua_pushnil(L);
    while (lua_next(L, i)) {
      if (lua_type(L, -2) != LUA_TSTRING) throw ConvertError("table key must be a string");
      size_t n;
      const char* k = lua_tolstring(L, -2, &n);
      std::string key(k, n);
      try {
        out.emplace(key, Elem<V>::Get(L, -1));
      } catch (const ConvertError& e) {
        throw ConvertError("field '" + key + "': " + e.what());
      }
      lua_pop(L, 1);
    }
    return out;
  }
  static void Push(lua_State* L, const M& m) {
    luaL_checkstack(L, 4, "nested table too deep");
    StackCheck check(L, 1);
    lua_createtable(L, 0, static_cast<int>(m.size()));
    for (const auto& [k, v] : m) {
      lua_pushlstring(L, k.data(), k.size());
      PushResult<const V&>(L, v);
      lua_rawset(L, -3);
    }
  }
  static std::string Name(lua_State* L) { return "table of " + Elem<V>::Name(L); }
};
}  // namespace detail

template <class V>
struct Conv<std::map<std::string, V>> : detail::MapConv<std::map<std::string, V>> {};
template <class V>
struct Conv<std::unordered_map<std::string, V>> : detail::MapConv<std::unordered_map<std::string, V>> {};

// Optional values: nil for none.
template <class T>
struct Conv<std::optional<T>> {
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) { return lua_isnoneornil(L, i) ? 2 : detail::Elem<T>::Match(L, i); }
  static std::optional<T> Get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return std::nullopt;
    return detail::Elem<T>::Get(L, i);
  }
  static void Push(lua_State* L, const std::optional<T>& v) {
    if (v)
      detail::PushResult<const T&>(L, *v);
    else
      lua_pushnil(L);
  }
  static std::string Name(lua_State* L) { return detail::Elem<T>::Name(L) + " or nil"; }
};

}  // namespace platform::lua
