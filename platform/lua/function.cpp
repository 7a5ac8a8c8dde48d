#include "platform/lua/function.h"

#include <stdexcept>

#include "platform/engine/log.h"

namespace platform::lua {

namespace detail {
FunctionRef::~FunctionRef() {
  if (st) st->Unref(ref);
}
}  // namespace detail

Function Function::FromStack(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TFUNCTION) throw std::invalid_argument("not a Lua function");
  detail::State* st = detail::State::From(L);
  lua_pushvalue(L, idx);
  const void* identity = lua_topointer(L, -1);
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  Function f;
  f.ref_ = std::make_shared<const detail::FunctionRef>(st->shared_from_this(), ref, identity);
  return f;
}

bool Function::alive() const { return ref_ && !ref_->st->disposed && ref_->st->L; }

void Function::Push(lua_State* L) const {
  if (!ref_) {
    lua_pushnil(L);
    return;
  }
  if (detail::State::From(L) != ref_->st.get())
    throw std::logic_error("a Lua function cannot move to another script environment");
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_->ref);
}

void WarnDisposedCall() {
  engine::Log::Warning("Lua function called after the script environment was disposed");
}

}  // namespace platform::lua
