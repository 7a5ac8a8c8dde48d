#pragma once
// Values across the bridge, all of them: include this header to convert, to
// push and get values in a raw lua_CFunction, or to call a Function.
//
//   convert_base.h       Conv<T>, ConvertError, bound classes as userdata
//   convert_scalar.h     booleans, numbers, enums, text, nothing
//   convert_container.h  bytes, lists, maps, optional values
//   convert_handle.h     shared handles, functions, delegates, types, values
//   param.h              parameters and results of bound members
//   callable.h           typed overloads (matching, conversion, the call)
//
// Each includes only those above it; this one adds Function::Call, which
// needs them all.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/main_thread.h"
#include "platform/lua/callable.h"
#include "platform/lua/env.h"
#include "platform/lua/function.h"
#include "platform/lua/param.h"
#include "platform/lua/stack.h"

namespace platform::lua {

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
