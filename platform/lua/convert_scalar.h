/*
 * Moves single values between the Lua stack and C++ through specialisations of Conv that share one
 * shape. Match rates how well the value at a stack index fits, with 0 for no fit, so that
 * overloads can be ranked; Get converts that value or throws ConvertError. Get repeats the type
 * test itself and so doesn't rely on an earlier Match. Push puts one value on the stack, and Name
 * supplies the word for the type. The converters hold no state; the enum one delegates to its
 * underlying type, and the text ones share one Match.
 */
#pragma once
// Conversions of single values: booleans, integers (range-checked; a float
// with an integral value fits with level 1), floats, enums as integers,
// text, and nothing.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/lua/convert_base.h"

namespace platform::lua {

template <>
struct Conv<bool> {
  static constexpr bool builtin = true;
  // Lua truthiness is not applied: nil, 0 and "true" all give 0 here and make Get throw.
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN ? 2 : 0; }
  static bool Get(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TBOOLEAN) throw ConvertError(Expected(L, i, "boolean"));
    return lua_toboolean(L, i) != 0;
  }
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
  static std::string Name(lua_State*) { return "boolean"; }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Conv<T> {
  static constexpr bool builtin = true;
  // The sign test must come before the cast: -1 as uint64_t is the largest value and would pass
  // for a 64-bit T. For uint8_t, 255 passes while 256 and -1 fail.
  static bool InRange(lua_Integer v) {
    if constexpr (std::is_unsigned_v<T>) {
      return v >= 0 && static_cast<uint64_t>(v) <= std::numeric_limits<T>::max();
    } else {
      return v >= static_cast<lua_Integer>(std::numeric_limits<T>::min()) &&
             v <= static_cast<lua_Integer>(std::numeric_limits<T>::max());
    }
  }
  // 2 for an integer, 1 for a float with an integral value; 0 otherwise.
  static int Read(lua_State* L, int i, T* out, std::string* why) {
    // Testing the type first keeps out numeric strings such as "10", which lua_tonumber would
    // convert.
    if (lua_type(L, i) != LUA_TNUMBER) {
      if (why) *why = Expected(L, i, "integer");
      return 0;
    }
    lua_Integer v;
    int level = 2;
    if (lua_isinteger(L, i)) {
      v = lua_tointeger(L, i);
    } else {
      lua_Number d = lua_tonumber(L, i);
      // Guards the cast below, which is undefined for values outside lua_Integer. NaN fails the
      // floor comparison and infinities fail the bounds. The upper bound is exclusive because 2^63
      // is exact as a double but one more than the largest integer. So 3.0 passes and 3.5 does
      // not.
      if (!(std::floor(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
        if (why) *why = "number has no integer representation";
        return 0;
      }
      v = static_cast<lua_Integer>(d);
      level = 1;
    }
    if (!InRange(v)) {
      if (why) *why = "integer out of range";
      return 0;
    }
    if (out) *out = static_cast<T>(v);
    return level;
  }
  // An integer out of range falls through to Read, which also gives 0; the null pointers make Read
  // skip the result and the message.
  static int Match(lua_State* L, int i) {
    if (lua_isinteger(L, i) && InRange(lua_tointeger(L, i))) return 2;
    return Read(L, i, nullptr, nullptr);
  }
  // Integers in range return without building the error string that GetOther needs.
  static T Get(lua_State* L, int i) {
    if (lua_isinteger(L, i)) {
      lua_Integer v = lua_tointeger(L, i);
      if (InRange(v)) return static_cast<T>(v);
    }
    return GetOther(L, i);
  }
  // Floats with an integral value, and the errors.
  [[gnu::noinline]] static T GetOther(lua_State* L, int i) {
    T v{};
    std::string why;
    if (!Read(L, i, &v, &why)) throw ConvertError(why);
    return v;
  }
  static void Push(lua_State* L, T v) {
    // Only an unsigned type as wide as lua_Integer can exceed it. A uint64_t of 2^63 would turn
    // negative as an integer, so it goes out as a float, which may round large values.
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(lua_Integer)) {
      if (v > static_cast<T>(std::numeric_limits<lua_Integer>::max())) {
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return;
      }
    }
    lua_pushinteger(L, static_cast<lua_Integer>(v));
  }
  static std::string Name(lua_State*) { return "integer"; }
};

template <class T>
  requires std::is_floating_point_v<T>
struct Conv<T> {
  static constexpr bool builtin = true;
  // Ranks opposite to the integer converter: 3 prefers an integer overload (2 against 1), while
  // 3.0 prefers a floating one.
  static int Match(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TNUMBER) return 0;
    return lua_isinteger(L, i) ? 1 : 2;
  }
  static T Get(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TNUMBER) throw ConvertError(Expected(L, i, "number"));
    return static_cast<T>(lua_tonumber(L, i));
  }
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static std::string Name(lua_State*) { return "number"; }
};

// Enums travel as integers.
template <class E>
  requires std::is_enum_v<E>
struct Conv<E> {
  static constexpr bool builtin = true;
  using U = std::underlying_type_t<E>;
  // Only the range of the underlying type is checked, so a number that matches no enumerator is
  // accepted.
  static int Match(lua_State* L, int i) { return Conv<U>::Match(L, i); }
  static E Get(lua_State* L, int i) { return static_cast<E>(Conv<U>::Get(L, i)); }
  static void Push(lua_State* L, E v) { Conv<U>::Push(L, static_cast<U>(v)); }
  static std::string Name(lua_State* L) {
    // An enum the state doesn't know is named by its plain number type.
    const detail::ClassInfo* ci = detail::State::From(L)->Find(detail::TypeId<E>());
    return ci ? ci->fullName : "integer";
  }
};

// Text. A Lua string fits text with level 1 and bytes with level 2, so an
// overload that takes bytes wins.
template <>
struct Conv<std::string> {
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING ? 1 : 0; }
  static std::string Get(lua_State* L, int i) {
    // Numbers are refused before lua_tolstring, which would otherwise change the stack slot itself
    // into a string.
    if (lua_type(L, i) != LUA_TSTRING) throw ConvertError(Expected(L, i, "string"));
    size_t n;
    const char* s = lua_tolstring(L, i, &n);
    // The explicit length keeps embedded zero bytes.
    return std::string(s, n);
  }
  static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
  static std::string Name(lua_State*) { return "string"; }
};

// Valid while the argument is on the stack (during the call).
template <>
struct Conv<std::string_view> {
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) { return Conv<std::string>::Match(L, i); }
  static std::string_view Get(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TSTRING) throw ConvertError(Expected(L, i, "string"));
    size_t n;
    const char* s = lua_tolstring(L, i, &n);
    return std::string_view(s, n);
  }
  static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
  static std::string Name(lua_State*) { return "string"; }
};

// The pointer refers to Lua's own string, so it must not outlive that string, and a reader relying
// on the terminator stops at the first embedded zero. Push maps null to nil, but Match and Get
// take strings only.
template <>
struct Conv<const char*> {
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) { return Conv<std::string>::Match(L, i); }
  static const char* Get(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TSTRING) throw ConvertError(Expected(L, i, "string"));
    return lua_tostring(L, i);
  }
  static void Push(lua_State* L, const char* v) {
    if (v)
      lua_pushstring(L, v);
    else
      lua_pushnil(L);
  }
  static std::string Name(lua_State*) { return "string"; }
};

// Nothing: nil.
template <>
struct Conv<std::nullptr_t> {
  static constexpr bool builtin = true;
  // A missing argument counts as nil. Level 2 beats the 1 that shared handles and functions give
  // nil, so an overload taking nullptr_t wins.
  static int Match(lua_State* L, int i) { return lua_isnoneornil(L, i) ? 2 : 0; }
  static std::nullptr_t Get(lua_State* L, int i) {
    if (!lua_isnoneornil(L, i)) throw ConvertError(Expected(L, i, "nil"));
    return nullptr;
  }
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static std::string Name(lua_State*) { return "nil"; }
};

}  // namespace platform::lua
