/*
 * Exercises Value, a C++ handle that keeps a Lua value reachable. Values are taken from globals,
 * pushed back and compared for identity, then released on the main thread and on another one, used
 * with a foreign or disposed environment, and passed through bound methods. Collection is observed
 * from Lua through a weak table.
 */
#include "platform/lua/value.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/engine/main_thread.h"
#include "platform/lua/registry.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using namespace platform;
using namespace platform::lua;
using lua::testing::Eval;

Value Global(Env& env, const char* name) {
  lua_getglobal(env.L(), name);
  Value v = Value::FromStack(env.L(), -1);
  // The pop leaves the stack as it was found; the value remains reachable through v alone from
  // here on.
  lua_pop(env.L(), 1);
  return v;
}

struct Keeper {
  static inline Value kept;
};

TEST(LuaValue, HoldsAnyValueAndPushesTheSameOneBack) {
  engine::MainThread::Set();
  Env env;
  lua_State* L = env.L();
  env.DoString("t = {1} f = function() end s = 'text' n = 2.5 u = io.stdout");
  for (const char* name : {"t", "f", "s", "n", "u"}) {
    Value v = Global(env, name);
    ASSERT_TRUE(v) << name;
    v.Push(L);
    lua_getglobal(L, name);
    // Raw comparison skips metamethods, so for the table, function and userdata a match means the
    // very same object.
    EXPECT_TRUE(lua_rawequal(L, -1, -2)) << name;
    lua_pop(L, 2);
  }
  EXPECT_FALSE(Global(env, "missing"));
  Value none;
  // An empty Value still pushes one slot, a nil, so callers can count on exactly one push.
  none.Push(L);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), 0);

  // Identity: the same table held twice is one value; copies are equal.
  Value a = Global(env, "t"), b = Global(env, "t"), c = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_NE(a, Global(env, "f"));
  EXPECT_EQ(a.identity(), b.identity());
}

TEST(LuaValue, ReleasedWithTheLastCopyAndOnlyOnTheMainThread) {
  engine::MainThread::Set();
  Env env;
  // With weak values, weak[1] does not keep the table alive and turns nil once it is collected.
  env.DoString("weak = setmetatable({}, {__mode = 'v'}) held = {} weak[1] = held");
  Value v = Global(env, "held");
  Value copy = v;
  env.DoString("held = nil");
  v = Value();
  env.DoString("collectgarbage()");
  EXPECT_TRUE(Eval<bool>(env, "weak[1] ~= nil"));  // the copy still holds it
  // The last copy moves into the thread and is dropped there. That must not touch the Lua state
  // from the wrong thread, so the table survives the next collection and is let go by Tick.
  std::thread([c = std::move(copy)]() mutable { c = Value(); }).join();
  env.DoString("collectgarbage()");
  EXPECT_TRUE(Eval<bool>(env, "weak[1] ~= nil"));  // given back at the next tick
  env.Tick();
  env.DoString("collectgarbage()");
  EXPECT_TRUE(Eval<bool>(env, "weak[1] == nil"));
}

TEST(LuaValue, AnotherOrADisposedEnvironmentSeesNil) {
  engine::MainThread::Set();
  Env one, two;
  one.DoString("t = {}");
  Value v = Global(one, "t");
  EXPECT_TRUE(v.BelongsTo(one.L()));
  EXPECT_FALSE(v.BelongsTo(two.L()));
  // A push into a state the value does not belong to gives nil rather than a reference from the
  // other environment.
  v.Push(two.L());
  EXPECT_TRUE(lua_isnil(two.L(), -1));
  lua_pop(two.L(), 1);
  one.Dispose();
  EXPECT_FALSE(v.alive());
  v = Value();  // letting go after the close touches nothing
}

TEST(LuaValue, CrossesTheBridgeAsItself) {
  engine::MainThread::Set();
  Env env;
  Registry r;
  r.cls<Keeper>("App.Keeper")
      .staticMethod("Keep", [](Value v) { Keeper::kept = std::move(v); })
      .staticMethod("Give", [] { return Keeper::kept; });
  r.Install(env);
  env.DoString("t = {} App.Keeper.Keep(t)");
  EXPECT_TRUE(Eval<bool>(env, "App.Keeper.Give() == t"));
  env.DoString("App.Keeper.Keep(nil)");
  EXPECT_TRUE(Eval<bool>(env, "App.Keeper.Give() == nil"));
  // kept is static and would outlive env, so it is emptied while env still exists.
  Keeper::kept = Value();
}

}  // namespace
