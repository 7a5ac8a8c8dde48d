#pragma once
// A Lua value held by C++: any value (a table, a function, userdata, a
// string, ...) kept through a registry reference of its environment and
// pushed back later as the very same value. Copies share the reference; the
// last copy gives it back, on the main thread at once and from any other
// thread at the environment's next Tick. No stack juggling is left to the
// holder.
#include <memory>

#include "platform/lua/detail.h"

namespace platform::lua {

namespace detail {
// One registry reference of one environment.
struct HeldRef {
  std::shared_ptr<State> st;
  int ref = LUA_NOREF;
  const void* ptr = nullptr;  // identity of a table, function, userdata or thread
  HeldRef(std::shared_ptr<State> s, int r, const void* p) : st(std::move(s)), ref(r), ptr(p) {}
  ~HeldRef();
  HeldRef(const HeldRef&) = delete;
  HeldRef& operator=(const HeldRef&) = delete;
};
}  // namespace detail

class Value {
 public:
  // Holds nothing; pushes nil.
  Value() = default;
  // The value at idx; nil or none gives an empty Value.
  static Value FromStack(lua_State* L, int idx);

  explicit operator bool() const { return ref_ != nullptr; }
  // False once the environment is disposed.
  bool alive() const;
  // Held by the environment of L, which is not disposed.
  bool BelongsTo(lua_State* L) const;
  // Pushes the held value; nil when empty or when the value belongs to
  // another (or a disposed) environment.
  void Push(lua_State* L) const;
  // The identity of a held table, function, userdata or thread, else null.
  const void* identity() const { return ref_ ? ref_->ptr : nullptr; }

  // Equal when both hold the same table, function, userdata or thread of one
  // environment, or are copies of one Value; two empty Values are equal.
  friend bool operator==(const Value& a, const Value& b) {
    if (a.ref_ == b.ref_) return true;
    if (!a.ref_ || !b.ref_ || !a.ref_->ptr) return false;
    return a.ref_->st == b.ref_->st && a.ref_->ptr == b.ref_->ptr;
  }

 private:
  // The reference itself, for the bridge's own conversions only.
  friend class Function;
  template <class>
  friend struct Conv;
  const std::shared_ptr<const detail::HeldRef>& ref() const { return ref_; }

  std::shared_ptr<const detail::HeldRef> ref_;
};

}  // namespace platform::lua
