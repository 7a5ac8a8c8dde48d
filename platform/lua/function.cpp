/*
 * Holds a Lua function as a registry reference inside a Value: FromStack checks the type and takes
 * the reference, and Push puts the same function back on a stack of the same environment.
 */
#include "platform/lua/function.h"

#include <functional>
#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/lua/env.h"

namespace platform::lua {

Function Function::FromStack(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TFUNCTION) throw std::invalid_argument("not a Lua function");
  Function f;
  f.value_ = Value::FromStack(L, idx);
  return f;
}

void Function::Push(lua_State* L) const {
  // An empty Function goes out as nil, so the reference below is not read when there is none.
  if (!value_) {
    lua_pushnil(L);
    return;
  }
  // The reference is a number that has meaning in one registry; in another environment it could
  // name an unrelated value.
  if (detail::State::From(L) != value_.ref()->st.get())
    throw std::logic_error("a Lua function cannot move to another script environment");
  lua_rawgeti(L, LUA_REGISTRYINDEX, value_.ref()->ref);
}

namespace detail {
void ThrowNoFunction() { throw std::bad_function_call(); }
void ThrowOffMainThread() { throw ScriptError("a Lua function cannot be called off the main thread", ""); }
void ThrowStackOverflow() { throw ScriptError("Lua stack overflow", ""); }
}  // namespace detail

void WarnDisposedCall() { engine::Log::Warning("Lua function called after the script environment was disposed"); }

}  // namespace platform::lua
