/*
 * Keeps Lua values alive through registry references: FromStack takes one, copies share it, and
 * the HeldRef destructor hands it back to the State.
 */
#include "platform/lua/value.h"

namespace platform::lua {

namespace detail {
HeldRef::~HeldRef() {
  if (st) st->Unref(ref);
}
}  // namespace detail

Value Value::FromStack(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return Value();
  detail::State* st = detail::State::From(L);
  // luaL_ref pops what it stores, so a copy is pushed and the caller's stack stays unchanged.
  lua_pushvalue(L, idx);
  // Strings get no identity, so equal strings held separately compare unequal.
  const void* identity = lua_type(L, -1) == LUA_TSTRING ? nullptr : lua_topointer(L, -1);
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  Value v;
  v.ref_ = std::make_shared<const detail::HeldRef>(st->shared_from_this(), ref, identity);
  return v;
}

bool Value::alive() const { return ref_ && !ref_->st->disposed && ref_->st->L; }

bool Value::BelongsTo(lua_State* L) const {
  return ref_ && ref_->st.get() == detail::State::From(L) && !ref_->st->disposed;
}

void Value::Push(lua_State* L) const {
  if (BelongsTo(L))
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_->ref);
  else
    lua_pushnil(L);
}

}  // namespace platform::lua
