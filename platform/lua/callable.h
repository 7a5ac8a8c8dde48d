/*
 * Turns a C++ function, lambda or member pointer into a Callable whose parameter types drive all
 * the work on a script's arguments. Match scores the arguments so overloads can be ranked, Invoke
 * converts them, makes the call and pushes the result, and Mismatch explains a refusal. The
 * factories at the end deduce the signature and decide whether the first parameter is the object.
 * A method whose object type is exactly the bound class also gets a direct trampoline, which
 * converts and calls without scoring.
 */
#pragma once
// Typed overloads: argument matching, conversion, the call, the results.
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/lua/dispatch.h"
#include "platform/lua/param.h"

namespace platform::lua::detail {

// R(A...) of a callable object or function pointer.
template <class M>
struct MemberSig;
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...)> {
  using type = R(A...);
  using Class = C;
};
// The const and noexcept forms inherit from the plain one, so all four yield the same R(A...).
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...) const> : MemberSig<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...) noexcept> : MemberSig<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...) const noexcept> : MemberSig<R (C::*)(A...)> {};

// Taking the address needs a single, non-template operator(), so generic lambdas and overloaded
// functors do not compile here.
template <class F>
struct Sig : MemberSig<decltype(&F::operator())> {};
template <class R, class... A>
struct Sig<R (*)(A...)> {
  using type = R(A...);
};
template <class R, class... A>
struct Sig<R (*)(A...) noexcept> {
  using type = R(A...);
};

template <class S>
struct SigArity;
template <class R, class... A>
struct SigArity<R(A...)> {
  static constexpr int value = sizeof...(A);
};

template <class R, class G>
[[gnu::always_inline]] inline R GuardCall(G&& g) {
  try {
    return g();
  } catch (const std::exception&) {
    // Standard exceptions pass unchanged and others become runtime_error, so Method's handler for
    // std::exception covers both.
    throw;
  } catch (...) {
    throw std::runtime_error("unknown C++ exception");
  }
}

template <class F, class S>
struct FnCallable;

template <class F, class R, class... P>
struct FnCallable<F, R(P...)> final : Callable {
  F f;
  FnCallable(F fn, bool self) : f(std::move(fn)) {
    arity = static_cast<int>(sizeof...(P));
    hasSelf = self;
  }

  // Arguments the caller left out count as nil and add nothing to the score;
  // an overload that takes exactly the given arguments gets one more point.
  template <class Q>
  static bool Step(lua_State* L, int idx, bool given, int& score) {
    int m = Param<Q>::Match(L, idx);
    if (given) score += m;
    return m > 0;
  }
  template <size_t... I>
  static int MatchAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int n,
                      std::index_sequence<I...>) {
    // With two exact arguments, a two-parameter overload scores 2+2+2=6, while one with a third,
    // optional parameter scores 1+2+2=5. The base is never 0, because 0 means no match.
    int score = n == static_cast<int>(sizeof...(P)) ? 2 : 1;
    [[maybe_unused]] bool ok = true;
    ((ok = ok && Step<P>(L, first + static_cast<int>(I), static_cast<int>(I) < n, score)), ...);
    return ok ? score : 0;
  }
  int Match(lua_State* L, int first, int n) const override {
    if (n > static_cast<int>(sizeof...(P))) return 0;
    return MatchAll(L, first, n, std::index_sequence_for<P...>{});
  }

  // Inlined into the trampolines: a bound call is converted, made and
  // answered in one function.
  template <class Tup, size_t... I>
  [[gnu::always_inline]] int CallWith([[maybe_unused]] lua_State* L, [[maybe_unused]] Tup& args,
                                      std::index_sequence<I...>) const {
    if constexpr (std::is_void_v<R>) {
      GuardCall<void>([&] { f(Param<P>::Unwrap(std::get<I>(args))...); });
      return 0;
    } else {
      R r = GuardCall<R>([&]() -> R { return f(Param<P>::Unwrap(std::get<I>(args))...); });
      // For a reference result R&& collapses to an lvalue reference, so the referred object itself
      // is passed on; a value result is passed as an rvalue and can be moved from.
      PushResult<R&&>(L, static_cast<R&&>(r));
      return 1;
    }
  }
  template <class Q>
  [[gnu::always_inline]] static typename Param<Q>::Stored Fetch(lua_State* L, int first, int i, int& at,
                                                                [[maybe_unused]] void* self) {
    // Recorded before the conversion, so that InvokeAll knows which parameter failed. A self that
    // was already checked is used as it is, without a second conversion.
    at = i;
    if constexpr (!std::is_void_v<typename Param<Q>::Class>)
      if (i == 0 && self) return static_cast<typename Param<Q>::Stored>(self);
    return Param<Q>::Get(L, first + i);
  }
  template <size_t... I>
  [[gnu::always_inline]] int InvokeAll(lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] void* self,
                                       std::index_sequence<I...> seq) const {
    using Tup = std::tuple<typename Param<P>::Stored...>;
    // The conversions run inside the try and the call after it. A ConvertError thrown by the bound
    // function itself is therefore not stamped with one of this call's parameter positions.
    std::optional<Tup> args;
    [[maybe_unused]] int at = 0;
    try {
      // Braces evaluate the conversions from left to right, and all of them finish before the
      // function runs. If the third fails, index becomes 2.
      args.emplace(Tup{Fetch<P>(L, first, static_cast<int>(I), at, self)...});
    } catch (ConvertError& e) {
      e.index = at;
      throw;
    }
    return CallWith(L, *args, seq);
  }
  int Invoke(lua_State* L, int first, void* self) const override {
    return InvokeAll(L, first, self, std::index_sequence_for<P...>{});
  }

  // The method's trampoline when this is its only overload: self checked and
  // passed on, no overload choice, no message built unless one is raised.
  // Other cases (a bad self, arguments left out or too many) take the
  // general path, which names the fault.
  static int Method(lua_State* L) {
    const auto* m = static_cast<const MemberInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    Box* box;
    void* self = SelfOf(L, *m, box);
    // The count includes self: obj:f(1) arrives with two values and needs two parameters here.
    if (!self || lua_gettop(L) != static_cast<int>(sizeof...(P))) [[unlikely]]
      return MethodTrampoline(L);
    // The cast relies on this trampoline being stored in an object of this same FnCallable type,
    // as the factories below do.
    const auto& c = static_cast<const FnCallable&>(*m->overloads[0]);
    // The fault is named (and raised) out of line, after the catch block.
    std::exception_ptr fault;
    try {
      StackCheck check(L);
      return check.Results(c.InvokeAll(L, 1, self, std::index_sequence_for<P...>{}));
    } catch (const std::exception&) {
      fault = std::current_exception();
    }
    return RaiseFault(L, *m, std::move(fault));
  }

  std::string Result([[maybe_unused]] lua_State* L) const override { return ResultName<R>(L); }

  std::string Signature([[maybe_unused]] lua_State* L) const override {
    // The extra empty string keeps the array from having zero length when there are no parameters.
    const std::string names[] = {Param<P>::Name(L)..., std::string()};
    std::string s = "(";
    // Self is left out, so a method taking the object and two values lists two names.
    for (int i = hasSelf ? 1 : 0; i < static_cast<int>(sizeof...(P)); ++i) {
      if (s.size() > 1) s += ", ";
      s += names[i];
    }
    return s + ")";
  }

  // Returns true when the argument fits. Otherwise it runs the real conversion to obtain its
  // message, and falls back to a general one if that conversion does not throw.
  template <class Q>
  static bool Why(lua_State* L, int idx, int pos, std::pair<int, std::string>& out) {
    if (Param<Q>::Match(L, idx) > 0) return true;
    try {
      StackGuard g(L);
      auto v = Param<Q>::Get(L, idx);
      (void)v;
      out = {pos, Param<Q>::Name(L) + " expected, got " + TypeNameAt(L, idx)};
    } catch (const ConvertError& e) {
      out = {pos, e.what()};
    }
    return false;
  }
  template <size_t... I>
  static std::pair<int, std::string> WhyAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int first,
                                            std::index_sequence<I...>) {
    // Position -1 remains when every argument fits; the fold stops at the first that does not.
    std::pair<int, std::string> out{-1, {}};
    [[maybe_unused]] bool ok = true;
    ((ok = ok && Why<P>(L, first + static_cast<int>(I), static_cast<int>(I), out)), ...);
    return out;
  }
  std::pair<int, std::string> Mismatch(lua_State* L, int first, int n) const override {
    if (n > static_cast<int>(sizeof...(P))) {
      int shown = static_cast<int>(sizeof...(P)) - (hasSelf ? 1 : 0);
      // For a method with self and one parameter, three values give position 2, the first surplus
      // one counted from 0, and the text "no more than 1 argument expected".
      return {static_cast<int>(sizeof...(P)),
              "no more than " + std::to_string(shown) + " argument" + (shown == 1 ? "" : "s") + " expected"};
    }
    return WhyAll(L, first, std::index_sequence_for<P...>{});
  }
};

template <class F>
std::unique_ptr<Callable> MakeStatic(F f) {
  using S = typename Sig<F>::type;
  return std::make_unique<FnCallable<F, S>>(std::move(f), false);
}

// The unnamed pointer serves only to deduce R and A. Calling through T& lets a method inherited
// from a base of T be bound with T as its object.
template <class T, class F, class R, class... A>
std::unique_ptr<Callable> MakeMember(F pm, R (*)(A...)) {
  auto fn = [pm](T& self, A... a) -> R { return (self.*pm)(std::forward<A>(a)...); };
  using C = FnCallable<decltype(fn), R(T&, A...)>;
  auto c = std::make_unique<C>(std::move(fn), true);
  c->takesSelf = true;
  c->method = &C::Method;
  return c;
}

template <class S>
struct FirstParam {
  using type = void;
};
template <class R, class A0, class... A>
struct FirstParam<R(A0, A...)> {
  using type = A0;
};

// An instance overload of class T: a member function pointer, or a callable
// whose first parameter is the object.
template <class T, class F>
std::unique_ptr<Callable> MakeInstance(F f) {
  if constexpr (std::is_member_function_pointer_v<F>) {
    return MakeMember<T>(f, static_cast<typename MemberSig<F>::type*>(nullptr));
  } else {
    using S = typename Sig<F>::type;
    static_assert(SigArity<S>::value >= 1, "an instance member takes the object first");
    using C = FnCallable<F, S>;
    auto c = std::make_unique<C>(std::move(f), true);
    // Method hands over the object as a bare void*, which Fetch casts to the parameter's stored
    // type. The shortcut is therefore set only when that parameter's class is T itself; other
    // callables keep the general path.
    c->takesSelf = std::is_same_v<typename Param<typename FirstParam<S>::type>::Class, std::remove_cv_t<T>>;
    if (c->takesSelf) c->method = &C::Method;
    return c;
  }
}

}  // namespace platform::lua::detail

namespace platform::lua {

template <class R, class... A>
void Conv<std::function<R(A...)>>::Push(lua_State* L, const std::function<R(A...)>& fn) {
  // An empty std::function becomes nil. Otherwise the callable keeps its own copy, so it does not
  // depend on the caller's fn staying alive.
  if (!fn) {
    lua_pushnil(L);
    return;
  }
  detail::PushOwnedCallable(L, std::make_unique<detail::FnCallable<std::function<R(A...)>, R(A...)>>(fn, false),
                            "function");
}

}  // namespace platform::lua
