#pragma once
// Running script text in tests: a chunk that must succeed, or the message of
// the error it raises.
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/env.h"

namespace lua_script {

// Runs `code`; a script error fails the test with its message.
inline void Run(platform::lua::Env& env, const std::string& code, const std::string& chunk = "test") {
  try {
    env.DoString(code, chunk);
  } catch (const platform::lua::ScriptError& e) {
    ADD_FAILURE() << e.what();
  }
}

// The message of the script error `code` raises, or "" when it raises none.
inline std::string ErrorOf(platform::lua::Env& env, const std::string& code, const std::string& chunk = "test") {
  try {
    env.DoString(code, chunk);
  } catch (const platform::lua::ScriptError& e) {
    return e.what();
  }
  return "";
}

}  // namespace lua_script
