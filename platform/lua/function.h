#pragma once
// A Lua function held by C++ through a registry reference.
#include <memory>

#include "platform/lua/detail.h"

namespace platform::lua {

namespace detail {
struct FunctionRef {
  std::shared_ptr<State> st;
  int ref = LUA_NOREF;
  const void* ptr = nullptr;  // the function's identity
  FunctionRef(std::shared_ptr<State> s, int r, const void* p) : st(std::move(s)), ref(r), ptr(p) {}
  ~FunctionRef();
  FunctionRef(const FunctionRef&) = delete;
  FunctionRef& operator=(const FunctionRef&) = delete;
};
}  // namespace detail

class Function {
 public:
  Function() = default;
  // The function at idx (which must be a function).
  static Function FromStack(lua_State* L, int idx);

  explicit operator bool() const { return ref_ != nullptr; }
  // False once the environment is disposed.
  bool alive() const;

  // Calls with converted arguments. A Lua error throws ScriptError, and so
  // does a call off the main thread; after the environment was disposed it
  // logs a warning and returns R{}.
  template <class R = void, class... A>
  R Call(A&&... args) const;
  template <class... A>
  void operator()(A&&... args) const {
    Call<void>(std::forward<A>(args)...);
  }

  // Pushes the function onto L (same environment).
  void Push(lua_State* L) const;
  const std::shared_ptr<const detail::FunctionRef>& ref() const { return ref_; }

  // Equal when they hold the same Lua function.
  friend bool operator==(const Function& a, const Function& b) {
    if (!a.ref_ || !b.ref_) return a.ref_ == b.ref_;
    return a.ref_->st == b.ref_->st && a.ref_->ptr == b.ref_->ptr;
  }

 private:
  std::shared_ptr<const detail::FunctionRef> ref_;
};

}  // namespace platform::lua

#include "platform/lua/convert.h"
