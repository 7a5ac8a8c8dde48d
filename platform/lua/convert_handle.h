#pragma once
// Conversions of what is held by reference: shared handles of bound
// classes, Lua functions (Function, std::function, Delegate), class tables
// (Type) and any held value (Value). Conv<std::function>::Push makes a
// closure over a typed callable and is defined in callable.h.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/lua/convert_base.h"
#include "platform/lua/delegate.h"
#include "platform/lua/function.h"
#include "platform/lua/type.h"
#include "platform/lua/value.h"

namespace platform::lua {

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

namespace detail {
// Runs of Lua delegates of one environment share one protected-call frame
// (stack check, message handler); defined in convert.h.
template <class Sig>
struct LuaBatch;
template <class... A>
struct LuaBatch<void(A...)> final : DelegateBatch<void(A...)> {
  static const LuaBatch instance;
  void Call(const Delegate<void(A...)>* first, const Delegate<void(A...)>* last, A... args) const override;
};
template <class... A>
const LuaBatch<void(A...)> LuaBatch<void(A...)>::instance{};

template <class R, class... A>
const DelegateBatch<R(A...)>* LuaBatchOf() {
  if constexpr (std::is_void_v<R>)
    return &LuaBatch<void(A...)>::instance;
  else
    return nullptr;
}
}  // namespace detail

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
                             ref->st.get(), ref->ptr, ref, detail::LuaBatchOf<R, A...>());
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

}  // namespace platform::lua
