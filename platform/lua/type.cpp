/*
 * Maps between a script's class table and the ClassInfo behind it, through references kept per
 * environment: Lookup goes from table to class, Push from class to table.
 */
#include "platform/lua/type.h"

#include "platform/lua/convert.h"

namespace platform::lua {

const std::string& Type::name() const {
  static const std::string none;
  return cls_ ? cls_->fullName : none;
}

std::shared_ptr<engine::Object> Type::CreateComponent() const {
  return IsComponent() ? cls_->componentFactory() : nullptr;
}

bool Type::IsInstance(engine::Object* obj) const {
  return obj && cls_ && cls_->fromObject && cls_->fromObject(obj) != nullptr;
}

const detail::ClassInfo* Conv<Type>::Lookup(lua_State* L, int i) {
  if (lua_type(L, i) != LUA_TTABLE) return nullptr;
  detail::State* st = detail::State::From(L);
  if (st->classTablesRef == LUA_NOREF) return nullptr;
  // The map pushed next would shift a negative index, so it is made absolute first.
  i = lua_absindex(L, i);
  lua_rawgeti(L, LUA_REGISTRYINDEX, st->classTablesRef);
  lua_pushvalue(L, i);
  lua_rawget(L, -2);
  auto* c = static_cast<const detail::ClassInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 2);
  return c;
}

void Conv<Type>::Push(lua_State* L, const Type& t) {
  detail::State* st = detail::State::From(L);
  // Gives nil for a class without a table in this environment, including an index past the end of
  // classTables.
  if (!t || t.info()->index >= static_cast<int>(st->classTables.size()) ||
      st->classTables[t.info()->index] == LUA_NOREF) {
    lua_pushnil(L);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, st->classTables[t.info()->index]);
}

}  // namespace platform::lua
