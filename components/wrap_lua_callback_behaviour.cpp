/*
 * Binds the callback and timer component to the script registry as a child of the engine's
 * Behaviour, so that scripts can create it and reach its methods by name.
 */
#include "components/lua_callback_behaviour.h"
#include "components/wrap_script_arg.h"
#include "components/wrap_components.h"
#include "platform/lua/registry.h"

namespace App {

void WrapLuaCallbackBehaviour(platform::lua::Registry& r) {
  using T = LuaCallbackBehaviour;
  // Scripts look members up by these strings, so a C++ member can be renamed freely while a
  // changed string breaks its callers.
  r.cls<T>("App.LuaCallbackBehaviour")
      .summary("Scene component that calls script callbacks by name and runs timers for them.")
      .base<platform::engine::Behaviour>()
      .ctor<>()
      .component()
      .method("AddLuaCallback", &T::AddLuaCallback)
      .method("RemoveLuaCallback", &T::RemoveLuaCallback)
      .method("ClearLuaCallback", &T::ClearLuaCallback)
      .method("DispatchLuaCallback", &T::DispatchLuaCallback)
      .method("SetTimerOnce", &T::SetTimerOnce)
      .method("SetTimerLoop", &T::SetTimerLoop)
      .method("SetTimerCount", &T::SetTimerCount);
}

}  // namespace App
