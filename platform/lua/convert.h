#pragma once
// Values across the bridge. Conv<T> converts the built-in kinds; bound
// classes travel as userdata boxes. Match gives 0 (no fit), 1 (a conversion)
// or 2 (exact), which ranks overloads.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/object.h"
#include "platform/lua/delegate.h"
#include "platform/lua/detail.h"
#include "platform/lua/env.h"
#include "platform/lua/function.h"
#include "platform/lua/stack.h"
#include "platform/lua/type.h"
#include "platform/lua/value.h"

namespace platform::lua {

template <class T>
struct Conv {
  static constexpr bool builtin = false;
};

// A value that does not fit: what Get throws (the dispatcher adds the member
// and the argument to the message).
struct ConvertError : std::runtime_error {
  explicit ConvertError(const std::string& reason) : std::runtime_error(reason) {}
  int index = -1;  // parameter position, self included
};

// "string expected, got number" for the value at idx.
inline std::string Expected(lua_State* L, int idx, const std::string& what) {
  return what + " expected, got " + detail::TypeNameAt(L, idx);
}

namespace detail {

template <class T>
concept Builtin = Conv<T>::builtin;
template <class T>
concept BoundClass = std::is_class_v<T> && !Builtin<T>;

template <class T>
struct ClassConv {
  using U = std::remove_cv_t<T>;
  static const ClassInfo* Info(lua_State* L) { return State::From(L)->Find(TypeId<U>()); }
  static int Match(lua_State* L, int idx) {
    Box* b = ToBox(L, idx);
    if (!b) return 0;
    const ClassInfo* ci = Info(L);
    if (!ci) return 0;
    int dist = 0;
    if (!Upcast(b->cls, b->ptr, ci, &dist)) return 0;
    return dist == 0 ? 2 : 1;
  }
  static U* TryGet(lua_State* L, int idx, Box** box = nullptr) {
    Box* b = ToBox(L, idx);
    if (!b) return nullptr;
    const ClassInfo* ci = Info(L);
    if (!ci) return nullptr;
    if (box) *box = b;
    return static_cast<U*>(Upcast(b->cls, b->ptr, ci));
  }
  static U* Get(lua_State* L, int idx) {
    if (U* p = TryGet(L, idx)) return p;
    throw ConvertError(Expected(L, idx, Name(L)));
  }
  static std::string Name(lua_State* L) { return ClassNameOf(L, TypeId<U>(), typeid(U)); }
};

template <class T>
concept SharedFromThis = requires(T& t) { t.shared_from_this(); };

}  // namespace detail

// ---- push of bound objects -------------------------------------------------

// Pushes a shared object as its most derived bound class; identical objects
// give the identical userdata.
template <class T>
void PushShared(lua_State* L, const std::shared_ptr<T>& p) {
  using U = std::remove_cv_t<T>;
  if (!p) {
    lua_pushnil(L);
    return;
  }
  const detail::State* st = detail::State::From(L);
  const detail::ClassInfo* cls = st->Find(detail::TypeId<U>());
  U* raw = const_cast<U*>(p.get());
  void* ptr = raw;
  const void* identity = raw;
  if constexpr (std::is_polymorphic_v<U>) {
    void* most = dynamic_cast<void*>(raw);
    identity = most;
    const std::type_info& dyn = typeid(*raw);
    if (dyn != typeid(U)) {
      engine::Object* obj = nullptr;
      if constexpr (std::is_base_of_v<engine::Object, U>) obj = static_cast<engine::Object*>(raw);
      auto r = detail::ResolveDynamic(L, cls, raw, dyn, most, obj);
      cls = r.cls;
      ptr = r.ptr;
    }
  }
  if (!cls) detail::ThrowUnbound(typeid(U));
  detail::PushBox(L, cls, ptr, std::shared_ptr<void>(std::const_pointer_cast<U>(p)), identity);
}

// Pushes a copy of a bound value (vectors, colours).
template <class T>
void PushCopy(lua_State* L, T value) {
  const detail::ClassInfo* cls = detail::State::From(L)->Find(detail::TypeId<T>());
  if (!cls) detail::ThrowUnbound(typeid(T));
  auto p = std::make_shared<T>(std::move(value));
  void* ptr = p.get();
  detail::PushBox(L, cls, ptr, std::shared_ptr<void>(std::move(p)), nullptr);
}

namespace detail {

template <class R>
void PushResult(lua_State* L, R&& r);

}  // namespace detail

// ---- built-in conversions -------------------------------------------------

template <>
struct Conv<bool> {
  static constexpr bool builtin = true;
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
  static int Match(lua_State* L, int i) { return Read(L, i, nullptr, nullptr); }
  static T Get(lua_State* L, int i) {
    T v{};
    std::string why;
    if (!Read(L, i, &v, &why)) throw ConvertError(why);
    return v;
  }
  static void Push(lua_State* L, T v) {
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
  static int Match(lua_State* L, int i) { return Conv<U>::Match(L, i); }
  static E Get(lua_State* L, int i) { return static_cast<E>(Conv<U>::Get(L, i)); }
  static void Push(lua_State* L, E v) { Conv<U>::Push(L, static_cast<U>(v)); }
  static std::string Name(lua_State* L) {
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
    if (lua_type(L, i) != LUA_TSTRING) throw ConvertError(Expected(L, i, "string"));
    size_t n;
    const char* s = lua_tolstring(L, i, &n);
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

template <>
struct Conv<std::nullptr_t> {
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) { return lua_isnoneornil(L, i) ? 2 : 0; }
  static std::nullptr_t Get(lua_State* L, int i) {
    if (!lua_isnoneornil(L, i)) throw ConvertError(Expected(L, i, "nil"));
    return nullptr;
  }
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static std::string Name(lua_State*) { return "nil"; }
};

// Shared handles of bound classes; nil is none.
template <class T>
struct Conv<std::shared_ptr<T>> {
  static constexpr bool builtin = true;
  using U = std::remove_cv_t<T>;
  static int Match(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return 1;
    return detail::ClassConv<U>::Match(L, i);
  }
  static std::shared_ptr<T> Get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return nullptr;
    detail::Box* box = nullptr;
    U* p = detail::ClassConv<U>::TryGet(L, i, &box);
    if (!p) throw ConvertError(Expected(L, i, Name(L)));
    return std::shared_ptr<T>(box->hold, p);
  }
  static void Push(lua_State* L, const std::shared_ptr<T>& p) { PushShared(L, p); }
  static std::string Name(lua_State* L) { return detail::ClassConv<U>::Name(L); }
};

// Lua functions; nil gives an empty value.
template <>
struct Conv<Function> {
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) {
    int t = lua_type(L, i);
    return t == LUA_TFUNCTION ? 2 : (t == LUA_TNIL || t == LUA_TNONE) ? 1 : 0;
  }
  static Function Get(lua_State* L, int i) {
    int t = lua_type(L, i);
    if (t == LUA_TNIL || t == LUA_TNONE) return Function();
    if (t != LUA_TFUNCTION) throw ConvertError(Expected(L, i, "function"));
    return Function::FromStack(L, i);
  }
  static void Push(lua_State* L, const Function& f) {
    if (f)
      f.Push(L);
    else
      lua_pushnil(L);
  }
  static std::string Name(lua_State*) { return "function"; }
};

// Any Lua value, held by reference; nil gives an empty Value.
template <>
struct Conv<Value> {
  static constexpr bool builtin = true;
  static int Match(lua_State*, int) { return 2; }
  static Value Get(lua_State* L, int i) { return Value::FromStack(L, i); }
  static void Push(lua_State* L, const Value& v) { v.Push(L); }
  static std::string Name(lua_State*) { return "any value"; }
};

template <class R, class... A>
struct Conv<std::function<R(A...)>> {
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) { return Conv<Function>::Match(L, i); }
  static std::function<R(A...)> Get(lua_State* L, int i) {
    Function f = Conv<Function>::Get(L, i);
    if (!f) return {};
    return [f](A... args) -> R { return f.template Call<R>(std::forward<A>(args)...); };
  }
  static void Push(lua_State* L, const std::function<R(A...)>& fn);
  static std::string Name(lua_State*) { return "function"; }
};

// Delegates made from a Lua function compare equal when the function is the
// same, so a script removes a handler by passing it again.
template <class R, class... A>
struct Conv<Delegate<R(A...)>> {
  static constexpr bool builtin = true;
  static int Match(lua_State* L, int i) { return Conv<Function>::Match(L, i); }
  static Delegate<R(A...)> Get(lua_State* L, int i) {
    Function f = Conv<Function>::Get(L, i);
    if (!f) return {};
    const auto& ref = f.ref();
    return Delegate<R(A...)>([f](A... args) -> R { return f.template Call<R>(std::forward<A>(args)...); },
                             ref->st.get(), ref->ptr, ref);
  }
  static void Push(lua_State* L, const Delegate<R(A...)>& d) {
    if (!d) {
      lua_pushnil(L);
      return;
    }
    if (d.identity().first == detail::State::From(L) && d.source()) {
      auto ref = std::static_pointer_cast<const detail::HeldRef>(d.source());
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref->ref);
      return;
    }
    Conv<std::function<R(A...)>>::Push(L, d.function());
  }
  static std::string Name(lua_State*) { return "function"; }
};

// A class table.
template <>
struct Conv<Type> {
  static constexpr bool builtin = true;
  static const detail::ClassInfo* Lookup(lua_State* L, int i);
  static int Match(lua_State* L, int i) { return Lookup(L, i) ? 2 : 0; }
  static Type Get(lua_State* L, int i) {
    const detail::ClassInfo* c = Lookup(L, i);
    if (!c) throw ConvertError(Expected(L, i, "class"));
    return Type(c);
  }
  static void Push(lua_State* L, const Type& t);
  static std::string Name(lua_State*) { return "class"; }
};

// ---- parameters and results -----------------------------------------------

namespace detail {

template <class P>
struct Param {
  using B = std::remove_cvref_t<P>;
  static_assert(!(std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && Builtin<B>),
                "out parameters are not supported across the bridge");

  static constexpr bool kClassPtr =
      std::is_pointer_v<B> && !Builtin<B> && BoundClass<std::remove_cv_t<std::remove_pointer_t<B>>>;

  static auto Info() {
    if constexpr (Builtin<B>)
      return static_cast<Conv<B>*>(nullptr);
    else if constexpr (kClassPtr)
      return static_cast<ClassConv<std::remove_pointer_t<B>>*>(nullptr);
    else
      return static_cast<ClassConv<B>*>(nullptr);
  }
  using Impl = std::remove_pointer_t<decltype(Info())>;
  using Stored = std::conditional_t<Builtin<B>, B, std::conditional_t<kClassPtr, B, B*>>;

  static int Match(lua_State* L, int i) {
    if constexpr (kClassPtr)
      if (lua_isnoneornil(L, i)) return 1;
    return Impl::Match(L, i);
  }
  static Stored Get(lua_State* L, int i) {
    if constexpr (kClassPtr)
      if (lua_isnoneornil(L, i)) return nullptr;
    return Impl::Get(L, i);
  }
  static P Unwrap(Stored& s) {
    if constexpr (Builtin<B> || kClassPtr) {
      if constexpr (std::is_lvalue_reference_v<P>)
        return s;
      else
        return static_cast<P>(std::move(s));
    } else {
      return *s;
    }
  }
  static std::string Name(lua_State* L) { return Impl::Name(L); }
};

template <class R>
void PushResult(lua_State* L, R&& r) {
  using B = std::remove_cvref_t<R>;
  if constexpr (Builtin<B>) {
    Conv<B>::Push(L, r);
  } else if constexpr (std::is_pointer_v<B>) {
    using T = std::remove_cv_t<std::remove_pointer_t<B>>;
    static_assert(SharedFromThis<T>, "raw pointer results need objects owned by shared handles");
    if (!r)
      lua_pushnil(L);
    else
      PushShared(L, std::static_pointer_cast<T>(const_cast<T*>(r)->shared_from_this()));
  } else if constexpr (std::is_lvalue_reference_v<R> && SharedFromThis<B>) {
    PushShared(L, std::static_pointer_cast<B>(const_cast<B&>(r).shared_from_this()));
  } else {
    static_assert(std::is_copy_constructible_v<B>, "results of bound classes are shared handles or copies");
    PushCopy<B>(L, B(std::forward<R>(r)));
  }
}

// A value a Lua callback returned.
template <class R>
R ResultFrom(lua_State* L, int idx) {
  using B = std::remove_cvref_t<R>;
  try {
    if constexpr (Builtin<B>)
      return Conv<B>::Get(L, idx);
    else
      return *ClassConv<B>::Get(L, idx);
  } catch (const ConvertError& e) {
    throw ScriptError(std::string("bad result of a Lua callback (") + e.what() + ")", "");
  }
}

}  // namespace detail

// For raw lua_CFunction bindings.
template <class T>
void Push(lua_State* L, T&& value) {
  detail::PushResult<T&&>(L, std::forward<T>(value));
}
// Throws ConvertError (a std::runtime_error) when the value does not fit.
template <class T>
std::remove_cvref_t<T> Get(lua_State* L, int idx) {
  using B = std::remove_cvref_t<T>;
  if constexpr (detail::Builtin<B>)
    return Conv<B>::Get(L, idx);
  else
    return *detail::ClassConv<B>::Get(L, idx);
}

// ---- Function::Call -------------------------------------------------------

void WarnDisposedCall();

template <class R, class... A>
R Function::Call(A&&... args) const {
  const auto& ref = value_.ref();
  if (!ref) throw std::bad_function_call();
  // The interpreter is the main thread's: from any other thread a call would
  // run alongside the scripts and corrupt the state.
  if (!engine::MainThread::IsCurrent()) throw ScriptError("a Lua function cannot be called off the main thread", "");
  const auto& st = ref->st;
  if (st->disposed || !st->L) {
    WarnDisposedCall();
    if constexpr (std::is_void_v<R>)
      return;
    else
      return R{};
  }
  lua_State* L = st->L;
  detail::CallDepth depth(st);
  StackGuard guard(L);
  if (!lua_checkstack(L, static_cast<int>(sizeof...(A)) + 4)) throw ScriptError("Lua stack overflow", "");
  lua_pushcfunction(L, detail::MessageHandler);
  int handler = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref->ref);
  (detail::PushResult<A&&>(L, std::forward<A>(args)), ...);
  int rc = lua_pcall(L, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1, handler);
  if (rc != LUA_OK) detail::ThrowScriptError(L, *st, rc);
  if constexpr (!std::is_void_v<R>) return detail::ResultFrom<R>(L, -1);
}

}  // namespace platform::lua

#include "platform/lua/callable.h"
