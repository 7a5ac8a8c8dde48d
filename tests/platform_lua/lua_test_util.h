#pragma once
// Helpers for the bridge tests: run a chunk and read a global back.
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/env.h"
#include "platform/lua/convert.h"
#include "tests/common/lua_script.h"

namespace platform::lua::testing {

// Evaluates `expr` in the environment and converts its value.
template <class T>
T Eval(Env& env, const std::string& expr) {
  env.DoString("__result = " + expr, "eval");
  lua_State* L = env.L();
  lua_getglobal(L, "__result");
  T v = Get<T>(L, -1);
  lua_pop(L, 1);
  return v;
}

// The message of the ScriptError the chunk raises, or "" when none.
inline std::string ErrorOf(Env& env, const std::string& code) { return lua_script::ErrorOf(env, code, "=test"); }

}  // namespace platform::lua::testing
