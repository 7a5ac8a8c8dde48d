// Dispatch: what runs when a script touches a bound member. The lua_CFunctions
// here (trampolines of methods and constructors, __index and __newindex of
// class tables and instances, the event object's Add and Remove, the boxes'
// metamethods) find the member, check self, pick the overload by argument
// types and turn every C++ exception into a Lua error with its message.
// Class building (registry.cpp) puts them into the tables.
#include "platform/lua/dispatch.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/object.h"
#include "platform/lua/convert_base.h"
#include "platform/lua/stack.h"

namespace platform::lua::detail {

std::string ArgMessage(const MemberInfo& m, bool hasSelf, int index, const std::string& reason) {
  if (m.kind == MemberKind::Property) return "bad value for '" + m.fullName + "' (" + reason + ")";
  if (index < 0) return "'" + m.fullName + "': " + reason;
  if (hasSelf && index == 0) return "bad self for '" + m.fullName + "' (" + reason + ")";
  int shown = hasSelf ? index : index + 1;
  return "bad argument #" + std::to_string(shown) + " to '" + m.fullName + "' (" + reason + ")";
}

namespace {

std::string NoOverload(lua_State* L, const MemberInfo& m, int first, int n) {
  bool self = !m.overloads.empty() && m.overloads[0]->hasSelf;
  std::string got = "(";
  for (int i = self ? 1 : 0; i < n; ++i) {
    if (got.size() > 1) got += ", ";
    got += TypeNameAt(L, first + i);
  }
  got += ")";
  std::string cands;
  for (auto& o : m.overloads) cands += (cands.empty() ? "" : ", ") + o->Signature(L);
  return "no overload of '" + m.fullName + "' takes " + got + "; candidates: " + cands;
}

// A typed overload pushes exactly the results it counts, whatever its
// conversions did in between.
// `self` (checked, cast to the member's class, or null) goes only to an
// overload that takes it as it is.
int Invoke(lua_State* L, const MemberInfo& m, const Callable& c, int first, void* self = nullptr) {
  try {
    StackCheck check(L);
    return check.Results(c.Invoke(L, first, c.takesSelf ? self : nullptr));
  } catch (const ConvertError& e) {
    throw std::runtime_error(ArgMessage(m, c.hasSelf, e.index, e.what()));
  }
}

// n values from `first` on, the top of the stack.
int Dispatch(lua_State* L, const MemberInfo& m, int first, int n, void* self = nullptr) {
  if (m.overloads.empty()) throw std::runtime_error("'" + m.fullName + "' cannot be called");
  int top = first - 1 + n;
  int want = first - 1 + m.maxArity;
  if (top < want) {
    if (!lua_checkstack(L, want - top + 2)) throw std::runtime_error("Lua stack overflow");
    lua_settop(L, want);
  }
  if (m.overloads.size() == 1) {
    const Callable& c = *m.overloads[0];
    if (n > c.arity) {
      auto [index, reason] = c.Mismatch(L, first, n);
      throw std::runtime_error(ArgMessage(m, c.hasSelf, index, reason));
    }
    return Invoke(L, m, c, first, self);
  }
  const Callable* best = nullptr;
  int bestScore = 0;
  for (auto& o : m.overloads) {
    int s = o->Match(L, first, n);
    if (s > bestScore) {
      best = o.get();
      bestScore = s;
    }
  }
  if (!best) throw std::runtime_error(NoOverload(L, m, first, n));
  return Invoke(L, m, *best, first, self);
}

// The object at 1 as the member's class: its box and the cast pointer.
struct Self {
  Box* box;
  void* ptr;
};

[[noreturn]] void ThrowSelfError(lua_State* L, const MemberInfo& m) {
  Box* b = ToBox(L, 1);
  if (!b || !Upcast(b->cls, b->ptr, m.owner))
    throw std::runtime_error("bad self for '" + m.fullName + "' (" + m.owner->fullName + " expected, got " +
                             TypeNameAt(L, 1) + ")");
  throw std::runtime_error("'" + m.fullName + "': the object of type " + b->cls->fullName +
                           " has been destroyed but is still being accessed");
}

Self CheckSelf(lua_State* L, const MemberInfo& m) {
  Box* b = nullptr;
  void* p = SelfOf(L, m, b);
  if (!p) ThrowSelfError(L, m);
  return {b, p};
}

void PushEventProxy(lua_State* L, const MemberInfo& m, const Self* self) {
  State* st = State::From(L);
  void* mem = lua_newuserdatauv(L, sizeof(EventBox), 0);
  new (mem) EventBox{kEventMagic, &m, self ? self->ptr : nullptr, self ? self->box->hold : nullptr};
  lua_rawgeti(L, LUA_REGISTRYINDEX, st->eventMetaRef);
  lua_setmetatable(L, -2);
}

// Reads a property or event; self at 1 for instance members.
int GetMember(lua_State* L, const MemberInfo& m, const Self* self) {
  if (m.kind == MemberKind::Event) {
    PushEventProxy(L, m, self);
    return 1;
  }
  if (!m.getter) throw std::runtime_error("'" + m.fullName + "' is write-only");
  lua_settop(L, self ? 1 : 0);
  return Invoke(L, m, *m.getter, 1, self ? self->ptr : nullptr);
}

// Writes a property; the value is at `at`, self (when given) at 1.
void SetMember(lua_State* L, const MemberInfo& m, int at, void* self = nullptr) {
  if (m.kind == MemberKind::Event) throw std::runtime_error("'" + m.fullName + "' is an event; use Add and Remove");
  if (m.kind != MemberKind::Property) throw std::runtime_error("'" + m.fullName + "' cannot be assigned");
  if (!m.setter) throw std::runtime_error("'" + m.fullName + "' is read-only");
  Invoke(L, m, *m.setter, at, self);
}

const MemberInfo* Upvalue(lua_State* L) {
  return static_cast<const MemberInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Runs what a script reached; a C++ exception becomes a Lua error with its
// message, raised once the catch block is left.
template <class F>
int Protected(lua_State* L, F&& body) {
  std::string err;
  try {
    return body();
  } catch (const std::exception& e) {
    err = e.what();
  }
  return RaiseError(L, err);
}

int EventCall(lua_State* L, bool add) {
  return Protected(L, [&] {
    EventBox* e = ToEventBox(L, 1);
    if (!e)
      throw std::runtime_error(std::string("bad self for '") + (add ? "Add" : "Remove") + "' (event expected, got " +
                               TypeNameAt(L, 1) + ")");
    const MemberInfo& m = *e->m;
    std::string name = m.fullName + (add ? ":Add" : ":Remove");
    try {
      if (add)
        m.event->Add(L, e->target, 2);
      else
        m.event->Remove(L, e->target, 2);
    } catch (const ConvertError& ce) {
      throw std::runtime_error("bad argument #1 to '" + name + "' (" + ce.what() + ")");
    }
    return 0;
  });
}

// Closures that own their callable (std::function results).
constexpr uint32_t kOwnedMagic = 0x4b4f4f57;
struct OwnedFn {
  uint32_t magic = kOwnedMagic;
  MemberInfo m;
};

int OwnedGc(lua_State* L) {
  auto* o = static_cast<OwnedFn*>(lua_touserdata(L, 1));
  if (o && o->magic == kOwnedMagic) {
    o->magic = 0;
    o->~OwnedFn();
  }
  return 0;
}

int OwnedTrampoline(lua_State* L) {
  auto* o = static_cast<OwnedFn*>(lua_touserdata(L, lua_upvalueindex(1)));
  return Protected(L, [&] {
    if (o->magic != kOwnedMagic) throw std::runtime_error("function already released");
    return Dispatch(L, o->m, 1, lua_gettop(L));
  });
}

}  // namespace

int RaiseFault(lua_State* L, const MemberInfo& m, std::exception_ptr fault) {
  std::string err;
  try {
    std::rethrow_exception(std::move(fault));
  } catch (const ConvertError& e) {
    err = ArgMessage(m, true, e.index, e.what());
  } catch (const std::exception& e) {
    err = e.what();
  }
  fault = nullptr;
  return RaiseError(L, err);
}

int MethodTrampoline(lua_State* L) {
  const MemberInfo* m = Upvalue(L);
  Box* box;
  void* self = SelfOf(L, *m, box);
  return Protected(L, [&] {
    if (!self) ThrowSelfError(L, *m);
    if (m->raw) return m->raw(L);
    return Dispatch(L, *m, 1, lua_gettop(L), self);
  });
}

int StaticTrampoline(lua_State* L) {
  const MemberInfo* m = Upvalue(L);
  return Protected(L, [&] {
    if (m->raw) return m->raw(L);
    return Dispatch(L, *m, 1, lua_gettop(L));
  });
}

int CtorTrampoline(lua_State* L) {
  const auto* c = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  return Protected(L, [&] {
    if (!c->ctor) throw std::runtime_error("'" + c->fullName + "' has no constructor");
    return Dispatch(L, *c->ctor, 2, lua_gettop(L) - 1);
  });
}

// Class table: (table, key) for static properties and events.
int ClassIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) return 1;
  const auto* m = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
  return Protected(L, [&] { return GetMember(L, *m, nullptr); });
}

// Class table: (table, key, value). Unknown names are plain fields, so
// scripts may extend class tables.
int ClassNewIndex(lua_State* L) {
  lua_settop(L, 3);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) {
    lua_pop(L, 1);
    lua_rawset(L, 1);
    return 0;
  }
  const auto* m = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return Protected(L, [&] {
    SetMember(L, *m, 3);
    return 0;
  });
}

// Instances: (userdata, key). Upvalues: methods, properties and events.
int InstanceIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TLIGHTUSERDATA) return 1;
  const auto* m = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
  return Protected(L, [&] {
    Self self = CheckSelf(L, *m);
    return GetMember(L, *m, &self);
  });
}

int InstanceNewIndex(lua_State* L) {
  lua_settop(L, 3);
  lua_pushvalue(L, 2);
  const MemberInfo* m = nullptr;
  if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA)
    m = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return Protected(L, [&] {
    if (!m) {
      Box* b = ToBox(L, 1);
      const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
      throw std::runtime_error("'" + std::string(b ? b->cls->fullName : "object") + "' has no writable member '" + key +
                               "'");
    }
    Self self = CheckSelf(L, *m);
    lua_remove(L, 2);
    SetMember(L, *m, 1, self.ptr);
    return 0;
  });
}

int BoxGc(lua_State* L) {
  if (Box* b = ToBox(L, 1)) {
    b->hold.reset();
    b->magic = 0;
  }
  return 0;
}

int BoxEq(lua_State* L) {
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  lua_pushboolean(L, a && b && a->identity && a->identity == b->identity);
  return 1;
}

int BoxToString(lua_State* L) {
  Box* b = ToBox(L, 1);
  if (!b) {
    lua_pushstring(L, "(released object)");
    return 1;
  }
  if (b->cls->toObject) {
    const engine::Object* o = b->cls->toObject(b->ptr);
    if (o->destroyed())
      lua_pushstring(L, "null");
    else
      lua_pushfstring(L, "%s (%s)", o->name().c_str(), b->cls->fullName.c_str());
    return 1;
  }
  lua_pushfstring(L, "%s: %p", b->cls->fullName.c_str(), b->ptr);
  return 1;
}

int EventAdd(lua_State* L) { return EventCall(L, true); }
int EventRemove(lua_State* L) { return EventCall(L, false); }
int EventGc(lua_State* L) {
  if (EventBox* e = ToEventBox(L, 1)) {
    e->hold.reset();
    e->magic = 0;
  }
  return 0;
}

void PushMemberClosure(lua_State* L, const MemberInfo* m) {
  lua_CFunction f = StaticTrampoline;
  if (!m->isStatic) {
    bool typed = !m->raw && m->overloads.size() == 1 && m->overloads[0]->method;
    f = typed ? m->overloads[0]->method : MethodTrampoline;
  }
  lua_pushlightuserdata(L, const_cast<MemberInfo*>(m));
  lua_pushcclosure(L, f, 1);
}

void PushOwnedCallable(lua_State* L, std::unique_ptr<Callable> c, std::string name) {
  void* mem = lua_newuserdatauv(L, sizeof(OwnedFn), 0);
  auto* o = new (mem) OwnedFn();
  o->m.name = name;
  o->m.fullName = std::move(name);
  o->m.isStatic = true;
  o->m.maxArity = c->arity;
  o->m.overloads.push_back(std::move(c));
  if (luaL_newmetatable(L, "korvane.function")) {
    lua_pushcfunction(L, OwnedGc);
    lua_setfield(L, -2, "__gc");
  }
  lua_setmetatable(L, -2);
  lua_pushcclosure(L, OwnedTrampoline, 1);
}

}  // namespace platform::lua::detail
