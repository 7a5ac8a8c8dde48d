#pragma once
// Guards of the Lua stack for code that pushes and pops by hand: raw
// lua_CFunctions, table conversions, calls into Lua.
//
// StackGuard puts the top back on scope exit (any build). StackCheck checks,
// in debug and sanitizer builds (KORVANE_LUA_STACK_CHECK), that a scope left
// the stack as it promised: `diff` values more than it found, or, for a
// lua_CFunction, exactly the results it returns:
//
//   int LIsArray(lua_State* L) {
//     StackCheck check(L);
//     lua_pushboolean(L, ...);
//     return check.Results(1);
//   }
//
// An imbalance is a bug of the binding: it is written to stderr with the
// place and both tops, and the process aborts, so a test that runs the
// binding fails at once. A scope left by an error (a Lua error is a C++
// exception here) is not checked: the error path unwinds the stack itself.
// In other builds StackCheck is empty and costs nothing.
#include <exception>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

#include "platform/lua/lua_api.h"

namespace platform::lua {

#ifdef __cpp_lib_source_location
using SourceLocation = std::source_location;
#else
// Compilers whose library lacks std::source_location (clang 14 with
// libstdc++ 12, the fuzz build) get the same three facts from builtins.
class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                          const char* function = __builtin_FUNCTION()) {
    SourceLocation l;
    l.file_ = file;
    l.line_ = line;
    l.function_ = function;
    return l;
  }
  constexpr const char* file_name() const { return file_; }
  constexpr unsigned line() const { return line_; }
  constexpr const char* function_name() const { return function_; }

 private:
  const char* file_ = "";
  unsigned line_ = 0;
  const char* function_ = "";
};
#endif

// Restores the stack top on scope exit.
class StackGuard {
 public:
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackGuard() { lua_settop(L_, top_); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

 private:
  lua_State* L_;
  int top_;
};

namespace detail {
[[noreturn]] void StackUnbalanced(const SourceLocation& where, int expected, int found);
}

#ifdef KORVANE_LUA_STACK_CHECK

class StackCheck {
 public:
  explicit StackCheck(lua_State* L, int diff = 0, SourceLocation where = SourceLocation::current())
      : L_(L), base_(lua_gettop(L)), diff_(diff), errors_(std::uncaught_exceptions()), where_(where) {}
  ~StackCheck() {
    if (std::uncaught_exceptions() != errors_) return;
    if (lua_gettop(L_) != base_ + diff_) detail::StackUnbalanced(where_, base_ + diff_, lua_gettop(L_));
  }
  StackCheck(const StackCheck&) = delete;
  StackCheck& operator=(const StackCheck&) = delete;

  // The scope ends with exactly n more values than it found; returns n.
  int Results(int n) {
    diff_ = n;
    return n;
  }

 private:
  lua_State* L_;
  int base_;
  int diff_;
  int errors_;
  SourceLocation where_;
};

#else

class StackCheck {
 public:
  explicit StackCheck(lua_State*, int = 0) {}
  StackCheck(const StackCheck&) = delete;
  StackCheck& operator=(const StackCheck&) = delete;
  int Results(int n) { return n; }
};

#endif

}  // namespace platform::lua
