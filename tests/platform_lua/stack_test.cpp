/*
 * Binds four static methods on App.Holder and calls them from Lua to see how a binding's stack use
 * is judged on return. The balanced binding and the one that raises must pass. The two that leave
 * an extra value must end the process, so they run inside death tests.
 */
#include "platform/lua/stack.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/main_thread.h"
#include "platform/lua/registry.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using namespace platform;
using namespace platform::lua;
using lua::testing::ErrorOf;

struct Holder {};
// A conversion that forgets to pop what it pushed.
struct Leaky {};

}  // namespace

template <>
struct platform::lua::Conv<Leaky> {
  static constexpr bool builtin = true;
  // The score ignores the argument, so the 1 passed by the script gets through overload matching
  // and on to Get.
  static int Match(lua_State*, int) { return 2; }
  static Leaky Get(lua_State* L, int) {
    // This nil is still on the stack when Get returns, one slot more than its caller had before.
    lua_pushnil(L);
    return {};
  }
  static void Push(lua_State* L, Leaky) { lua_pushnil(L); }
  static std::string Name(lua_State*) { return "leaky"; }
};

namespace {

int Balanced(lua_State* L) {
  StackCheck check(L);
  lua_pushinteger(L, 1);
  lua_pushinteger(L, 2);
  return check.Results(2);
}
int LeavesAValue(lua_State* L) {
  StackCheck check(L);
  lua_pushinteger(L, 1);
  lua_pushinteger(L, 2);
  // A call without arguments starts at top 0, so one declared result means top 1, while the two
  // pushes left 2.
  return check.Results(1);
}
int RaisesAnError(lua_State* L) {
  StackCheck check(L);
  lua_pushinteger(L, 1);
  // luaL_error does not return, so Results is not reached and the pushed 1 stays behind; an error
  // exit must not be reported as imbalance.
  return luaL_error(L, "refused");
}

class StackCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The threadsafe style runs the test binary afresh for the death test child, so it has to be
    // set before EXPECT_DEATH.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::MainThread::Set();
    Registry r;
    r.cls<Holder>("App.Holder")
        .staticMethod("Balanced", &Balanced)
        .staticMethod("LeavesAValue", &LeavesAValue)
        .staticMethod("RaisesAnError", &RaisesAnError)
        .staticMethod("Leaky", [](Leaky) {});
    r.Install(env);
  }
  Env env;
};

TEST_F(StackCheckTest, BalancedBindingsAndErrorsPass) {
  lua_script::Run(env, "local a, b = App.Holder.Balanced() assert(a == 1 and b == 2)");
  EXPECT_EQ(ErrorOf(env, "App.Holder.RaisesAnError()"), "test:1: refused");
}

TEST_F(StackCheckTest, AnUnbalancedBindingFailsAtOnce) {
#ifndef KORVANE_LUA_STACK_CHECK
  GTEST_SKIP() << "stack checks are on in debug and sanitizer builds";
#endif
  EXPECT_DEATH(env.DoString("App.Holder.LeavesAValue()"),
               "Lua stack unbalanced in .*LeavesAValue.*top 1 expected, 2 found");
  // A typed overload whose conversion leaves a value behind.
  EXPECT_DEATH(env.DoString("App.Holder.Leaky(1)"), "Lua stack unbalanced");
}

}  // namespace
