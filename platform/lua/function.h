#pragma once
// A Lua function held by C++ (a Value known to be a function) and called
// with converted arguments.
#include <utility>

#include "platform/lua/value.h"

namespace platform::lua {

class Function {
 public:
  Function() = default;
  // The function at idx (which must be a function).
  static Function FromStack(lua_State* L, int idx);

  explicit operator bool() const { return static_cast<bool>(value_); }
  // False once the environment is disposed.
  bool alive() const { return value_.alive(); }

  // Calls with converted arguments. A Lua error throws ScriptError, and so
  // does a call off the main thread; after the environment was disposed it
  // logs a warning and returns R{}. Defined in convert.h.
  template <class R = void, class... A>
  [[gnu::always_inline]] R Call(A&&... args) const;
  template <class... A>
  void operator()(A&&... args) const {
    Call<void>(std::forward<A>(args)...);
  }

  // Pushes the function onto L (same environment; another one throws).
  void Push(lua_State* L) const;
  const Value& value() const { return value_; }
  // The held function's identity: equal functions give the same one.
  const void* identity() const { return value_.identity(); }

  // Equal when they hold the same Lua function.
  friend bool operator==(const Function& a, const Function& b) { return a.value_ == b.value_; }

 private:
  // The reference itself, for the bridge's own conversions only.
  template <class>
  friend struct Conv;
  const std::shared_ptr<const detail::HeldRef>& ref() const { return value_.ref(); }
  // Call for values that need conversion (text, objects, tables).
  template <class R, class... A>
  R CallAny(A&&... args) const;

  Value value_;
};

}  // namespace platform::lua
