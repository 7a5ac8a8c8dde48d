// Boxes: the userdata of bound objects and event members, the identity
// cache that gives one C++ object one userdata, casts along the declared
// bases, and the names of what a script passed (for messages).
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/object.h"
#include "platform/lua/detail.h"

namespace platform::lua::detail {

// Wraps C++ objects in userdata for scripts and names what a script passed when a message needs
// it. A push finds the installed class, reuses the box cached under the object's identity if its
// class fits the one asked for, and otherwise builds a box and caches it. A null identity skips
// the cache, so each such push gives a new userdata. Dynamic lookup runs before a push to choose
// the class and the pointer that belongs to it.
void PushBox(lua_State* L, const ClassInfo* cls, void* ptr, std::shared_ptr<void> hold, const void* identity) {
  State* st = State::From(L);
  if (!lua_checkstack(L, 4)) throw std::runtime_error("Lua stack overflow");
  if (!st->Installed(cls)) ThrowUnbound(*cls->type);
  if (identity) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, st->cacheRef);
    if (lua_rawgetp(L, -1, identity) == LUA_TUSERDATA) {
      Box* b = ToBox(L, -1);
      // A cached box of another class still serves if it casts up to cls. Otherwise a new box is
      // built below and takes over the cache entry.
      if (b && (b->cls == cls || Upcast(b->cls, b->ptr, cls))) {
        lua_remove(L, -2);
        return;
      }
    }
    lua_pop(L, 1);
  }
  void* mem = lua_newuserdatauv(L, sizeof(Box), 0);
  // The box is constructed before its metatable is set, so no metamethod can meet raw memory.
  new (mem) Box{kBoxMagic, cls, ptr, identity, std::move(hold)};
  lua_rawgeti(L, LUA_REGISTRYINDEX, st->metatables[cls->index]);
  lua_setmetatable(L, -2);
  if (identity) {
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, identity);
    lua_remove(L, -2);
  }
}

// An exact type match wins, otherwise the deepest class whose fromObject accepts the object. The
// answer is remembered per dynamic type, null included, so the scan is not repeated.
Resolved ResolveDynamic(lua_State* L, const ClassInfo* staticCls, void* staticPtr, const std::type_info& dyn,
                        void* mostDerived, engine::Object* obj) {
  State* st = State::From(L);
  const ClassInfo* best = nullptr;
  auto it = st->dynamicTypes.find(std::type_index(dyn));
  if (it != st->dynamicTypes.end()) {
    best = it->second;
  } else if (st->registry) {
    for (auto& c : st->registry->classes)
      if (st->Installed(c.get()) && c->type && *c->type == dyn) best = c.get();
    if (!best && obj)
      for (auto& c : st->registry->classes)
        if (st->Installed(c.get()) && c->fromObject && c->fromObject(obj) && (!best || c->depth > best->depth))
          best = c.get();
    st->dynamicTypes.emplace(std::type_index(dyn), best);
  }
  if (!best) return {staticCls, staticPtr};
  void* ptr = *best->type == dyn ? mostDerived : (obj && best->fromObject ? best->fromObject(obj) : nullptr);
  // A class that does not cast up to the static one is dropped in favour of the static pair.
  if (!ptr || (staticCls && !Upcast(best, ptr, staticCls))) return {staticCls, staticPtr};
  return {best, ptr};
}

std::string Demangle(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : name;
  // The demangled buffer is malloc'ed and belongs to the caller; on failure it is null, which free
  // accepts.
  std::free(d);
  return out;
}

void ThrowUnbound(const std::type_info& type) {
  throw std::runtime_error("type " + Demangle(type.name()) + " is not exposed to scripts");
}

EventBox* ToEventBox(lua_State* L, int idx) {
  // The size is compared before the magic is read, so a smaller userdata is not read past its end.
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(EventBox)) return nullptr;
  auto* e = static_cast<EventBox*>(lua_touserdata(L, idx));
  return e->magic == kEventMagic ? e : nullptr;
}

std::string TypeNameAt(lua_State* L, int idx) {
  if (Box* b = ToBox(L, idx)) return b->cls->fullName;
  if (ToEventBox(L, idx)) return "event";
  return luaL_typename(L, idx);
}

std::string ClassNameOf(lua_State* L, int typeId, const std::type_info& type) {
  if (const ClassInfo* c = State::From(L)->Find(typeId)) return c->fullName;
  return Demangle(type.name());
}

// Puts the script position before the message. lua_error does not return; the int result lets a
// lua_CFunction end with a return of this call.
int RaiseError(lua_State* L, const std::string& message) {
  luaL_where(L, 1);
  lua_pushlstring(L, message.data(), message.size());
  lua_concat(L, 2);
  return lua_error(L);
}

}  // namespace platform::lua::detail
