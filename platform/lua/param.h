#pragma once
// Parameters and results of bound members: how an argument is fetched and
// handed to the C++ callable (Param), how a result is pushed (PushResult),
// and the typed Push and Get for raw lua_CFunctions.
#include <string>
#include <type_traits>
#include <utility>

#include "platform/lua/convert_base.h"
#include "platform/lua/convert_container.h"
#include "platform/lua/convert_handle.h"
#include "platform/lua/convert_scalar.h"
#include "platform/lua/env.h"

namespace platform::lua {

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
  // The bound class taken by reference, pointer or copy; void otherwise.
  using Class = std::conditional_t<Builtin<B>, void, std::remove_cv_t<std::remove_pointer_t<B>>>;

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

// How a value of type R reads in the script reference; empty for none.
template <class R>
std::string ResultName([[maybe_unused]] lua_State* L) {
  using B = std::remove_cvref_t<R>;
  if constexpr (std::is_void_v<B>)
    return {};
  else if constexpr (Builtin<B>)
    return Conv<B>::Name(L);
  else if constexpr (std::is_pointer_v<B>)
    return ClassConv<std::remove_cv_t<std::remove_pointer_t<B>>>::Name(L);
  else
    return ClassConv<B>::Name(L);
}

// "(string, integer)": the parameters a handler of the event receives.
template <class H>
struct HandlerSignature;
template <class R, class... A>
struct HandlerSignature<Delegate<R(A...)>> {
  static std::string Get([[maybe_unused]] lua_State* L) {
    std::string s = "(";
    ((s += (s.size() > 1 ? ", " : "") + ResultName<A>(L)), ...);
    return s + ")";
  }
};

// A value a Lua callback returned. Inlined: for plain values it is two
// reads of the stack on every call of a Function.
template <class R>
[[gnu::always_inline]] inline R ResultFrom(lua_State* L, int idx) {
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

}  // namespace platform::lua
