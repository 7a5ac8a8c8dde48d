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
#include <thread>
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

namespace detail {
// The failures of a call, out of line so the call itself stays small.
[[noreturn]] void ThrowNoFunction();
[[noreturn]] void ThrowOffMainThread();
[[noreturn]] void ThrowStackOverflow();

// Pushed without allocating, so the push cannot fail; read back leaving
// nothing on the stack.
template <class T>
concept PlainValue = std::is_arithmetic_v<std::remove_cvref_t<T>> || std::is_enum_v<std::remove_cvref_t<T>>;
template <class R>
concept PlainResult = std::is_void_v<R> || PlainValue<R>;

// MainThread::IsCurrent without asking the system for this thread's id.
inline bool OnMainThread() {
  thread_local const std::thread::id self = std::this_thread::get_id();
  return engine::MainThread::Id() == self;
}

// The state a call runs in, or null once the environment is disposed (the
// call is then skipped with a warning).
inline State* EnterCall(const std::shared_ptr<const HeldRef>& ref) {
  if (!ref) [[unlikely]]
    ThrowNoFunction();
  // The interpreter is the main thread's: from any other thread a call would
  // run alongside the scripts and corrupt the state.
  if (!OnMainThread()) [[unlikely]]
    ThrowOffMainThread();
  // The state itself, not the reference's pointer to it: the call may drop
  // this Function, and the state outlives the call anyway (CallDepth).
  State& st = *ref->st;
  if (st.disposed || !st.L) [[unlikely]] {
    WarnDisposedCall();
    return nullptr;
  }
  return &st;
}

// Pushes the message handler, the function and its arguments, and makes the
// protected call; the handler stays below the results (or the error).
template <int nres, class... A>
[[gnu::always_inline]] inline int ProtectedCall(lua_State* L, int ref, A&&... args) {
  constexpr int n = static_cast<int>(sizeof...(A));
  if (!lua_checkstack(L, n + 4)) [[unlikely]]
    ThrowStackOverflow();
  lua_pushcfunction(L, MessageHandler);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  (PushResult<A&&>(L, std::forward<A>(args)), ...);
  return lua_pcall(L, n, nres, -(n + 2));
}
}  // namespace detail

// Plain values in and out: inlined into the caller, since the work around
// the pcall is a few instructions.
template <class R, class... A>
inline R Function::Call(A&&... args) const {
  if constexpr (!(detail::PlainResult<R> && (detail::PlainValue<A> && ...))) {
    return CallAny<R>(std::forward<A>(args)...);
  } else {
    const auto& ref = value_.ref();
    detail::State* st = detail::EnterCall(ref);
    if (!st) [[unlikely]]
      return R();
    lua_State* L = st->L;
    detail::CallDepth depth(*st);
    // Nothing fails between the pushes and the call, so the stack is put
    // back by count instead of by a saved top.
    int rc = detail::ProtectedCall < std::is_void_v<R> ? 0 : 1 > (L, ref->ref, std::forward<A>(args)...);
    if (rc != LUA_OK) [[unlikely]]
      detail::ThrowScriptError(L, *st, rc, 1);
    if constexpr (std::is_void_v<R>) {
      lua_pop(L, 1);
    } else {
      struct Pop {
        lua_State* L;
        ~Pop() { lua_pop(L, 2); }
      } pop{L};
      return detail::ResultFrom<R>(L, -1);
    }
  }
}

template <class R, class... A>
R Function::CallAny(A&&... args) const {
  const auto& ref = value_.ref();
  detail::State* st = detail::EnterCall(ref);
  if (!st) return R();
  lua_State* L = st->L;
  detail::CallDepth depth(*st);
  // A conversion may fail halfway through the pushes.
  StackGuard guard(L);
  int rc = detail::ProtectedCall < std::is_void_v<R> ? 0 : 1 > (L, ref->ref, std::forward<A>(args)...);
  if (rc != LUA_OK) detail::ThrowScriptError(L, *st, rc);
  if constexpr (!std::is_void_v<R>) return detail::ResultFrom<R>(L, -1);
}

namespace detail {

// A Lua delegate's argument for one call of a batch: references as they
// are, values as a fresh copy, so each call sees what a call of its own
// would.
template <class A, class V>
void PushArg(lua_State* L, V& v) {
  static_assert(!std::is_rvalue_reference_v<A>, "a delegate called in turn cannot move its arguments");
  if constexpr (std::is_reference_v<A>) {
    PushResult<A>(L, v);
  } else {
    A copy(v);
    PushResult<A&&>(L, std::move(copy));
  }
}

template <class... A>
void LuaBatch<void(A...)>::Call(const Delegate<void(A...)>* first, const Delegate<void(A...)>* last, A... args) const {
  constexpr int n = static_cast<int>(sizeof...(A));
  auto refOf = [](const Delegate<void(A...)>* d) { return static_cast<const HeldRef*>(d->source().get()); };
  while (first != last) {
    if (!OnMainThread()) [[unlikely]]
      ThrowOffMainThread();
    State& st = *refOf(first)->st;
    if (st.disposed || !st.L) {
      WarnDisposedCall();
      ++first;
      continue;
    }
    // One frame for every following delegate of this environment.
    lua_State* L = st.L;
    CallDepth depth(st);
    StackGuard guard(L);
    if (!lua_checkstack(L, n + 4)) [[unlikely]]
      ThrowStackOverflow();
    lua_pushcfunction(L, MessageHandler);
    for (; first != last; ++first) {
      const HeldRef* ref = refOf(first);
      if (ref->st.get() != &st) break;
      if (st.disposed) {
        WarnDisposedCall();
        continue;
      }
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref->ref);
      (PushArg<A>(L, args), ...);
      int rc = lua_pcall(L, n, 0, -(n + 2));
      if (rc != LUA_OK) ThrowScriptError(L, st, rc);
    }
  }
}

}  // namespace detail

}  // namespace platform::lua
