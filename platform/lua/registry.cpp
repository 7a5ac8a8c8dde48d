#include "platform/lua/registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "platform/engine/object.h"

namespace platform::lua {
namespace detail {

// ---- declarations and checks ----------------------------------------------

ClassInfo* RegistryData::Declare(const std::type_info& type, int typeId, const std::string& fullName,
                                 bool isEnum) {
  for (auto& c : classes) {
    if (c->typeId != typeId) continue;
    if (c->fullName != fullName)
      problems.push_back("one C++ type is declared as '" + c->fullName + "' and as '" + fullName + "'");
    return c.get();
  }
  auto c = std::make_unique<ClassInfo>();
  c->fullName = fullName;
  c->typeId = typeId;
  c->type = &type;
  c->isEnum = isEnum;
  c->index = static_cast<int>(classes.size());
  if (static_cast<int>(byType.size()) <= typeId) byType.resize(typeId + 1, nullptr);
  byType[typeId] = c.get();
  classes.push_back(std::move(c));
  return classes.back().get();
}

namespace {

std::string Parent(const std::string& path) {
  auto dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(0, dot);
}
std::string Last(const std::string& path) {
  auto dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

void SetMaxArity(MemberInfo& m) {
  m.maxArity = 0;
  for (auto& o : m.overloads) m.maxArity = std::max(m.maxArity, o->arity);
}

}  // namespace

std::vector<std::string> RegistryData::Finalize() {
  std::vector<std::string> out = problems;
  std::map<std::string, const ClassInfo*> byName;
  for (auto& c : classes) {
    if (c->fullName.empty() || c->fullName.front() == '.' || c->fullName.back() == '.' ||
        c->fullName.find("..") != std::string::npos)
      out.push_back("'" + c->fullName + "' is not a valid script name");
    if (!byName.emplace(c->fullName, c.get()).second) out.push_back("'" + c->fullName + "' is declared twice");
  }
  for (auto& c : classes)
    for (auto& b : c->bases) {
      b.cls = b.typeId < static_cast<int>(byType.size()) ? byType[b.typeId] : nullptr;
      if (!b.cls) out.push_back("a base class of '" + c->fullName + "' is not declared");
    }
  // Names within a class: members, enum values and nested classes share one
  // space; metamethods have their own.
  std::map<std::string, std::set<std::string>> nested;
  for (auto& c : classes) nested[Parent(c->fullName)].insert(Last(c->fullName));
  for (auto& c : classes) {
    std::set<std::string> seen, metas;
    for (auto& m : c->members) {
      auto& set = m->kind == MemberKind::Meta ? metas : seen;
      if (!set.insert(m->name).second) out.push_back("'" + m->fullName + "' is declared twice");
      if (m->kind != MemberKind::Meta && m->name.rfind("__", 0) == 0)
        out.push_back("'" + m->fullName + "' takes a name reserved for metamethods");
    }
    for (auto& [name, value] : c->enumValues)
      if (!seen.insert(name).second) out.push_back("'" + c->fullName + "." + name + "' is declared twice");
    auto it = nested.find(c->fullName);
    if (it != nested.end())
      for (auto& n : it->second)
        if (seen.count(n)) out.push_back("'" + c->fullName + "." + n + "' names both a member and a class");
  }
  // Depth and the flattened member lists (own members hide inherited ones).
  std::map<const ClassInfo*, int> state;  // 1 visiting, 2 done
  std::function<void(ClassInfo*)> flatten = [&](ClassInfo* c) {
    int& s = state[c];
    if (s == 2) return;
    if (s == 1) {
      out.push_back("'" + c->fullName + "' inherits from itself");
      return;
    }
    s = 1;
    c->flat.clear();
    c->depth = 0;
    std::set<std::pair<bool, std::string>> names;
    for (auto& m : c->members) {
      c->flat.push_back(m.get());
      names.insert({m->kind == MemberKind::Meta, m->name});
      SetMaxArity(*m);
    }
    for (auto& b : c->bases) {
      if (!b.cls) continue;
      auto* base = const_cast<ClassInfo*>(b.cls);
      flatten(base);
      c->depth = std::max(c->depth, base->depth + 1);
      for (auto* m : base->flat)
        if (names.insert({m->kind == MemberKind::Meta, m->name}).second) c->flat.push_back(m);
    }
    if (c->ctor) SetMaxArity(*c->ctor);
    state[c] = 2;
  };
  for (auto& c : classes) flatten(c.get());
  return out;
}

// ---- boxes -----------------------------------------------------------------

Box* ToBox(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(Box)) return nullptr;
  auto* b = static_cast<Box*>(lua_touserdata(L, idx));
  return b->magic == kBoxMagic ? b : nullptr;
}

void* Upcast(const ClassInfo* from, void* p, const ClassInfo* to, int* dist) {
  if (from == to) {
    if (dist) *dist = 0;
    return p;
  }
  for (auto& b : from->bases) {
    if (!b.cls) continue;
    int d = 0;
    if (void* q = Upcast(b.cls, b.up(p), to, &d)) {
      if (dist) *dist = d + 1;
      return q;
    }
  }
  return nullptr;
}

void PushBox(lua_State* L, const ClassInfo* cls, void* ptr, std::shared_ptr<void> hold, const void* identity) {
  State* st = State::From(L);
  if (!lua_checkstack(L, 4)) throw std::runtime_error("Lua stack overflow");
  if (identity) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, st->cacheRef);
    if (lua_rawgetp(L, -1, identity) == LUA_TUSERDATA) {
      Box* b = ToBox(L, -1);
      if (b && (b->cls == cls || Upcast(b->cls, b->ptr, cls))) {
        lua_remove(L, -2);
        return;
      }
    }
    lua_pop(L, 1);
  }
  void* mem = lua_newuserdatauv(L, sizeof(Box), 0);
  new (mem) Box{kBoxMagic, cls, ptr, identity, std::move(hold)};
  lua_rawgeti(L, LUA_REGISTRYINDEX, st->metatables[cls->index]);
  lua_setmetatable(L, -2);
  if (identity) {
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, identity);
    lua_remove(L, -2);
  }
}

Resolved ResolveDynamic(lua_State* L, const ClassInfo* staticCls, void* staticPtr, const std::type_info& dyn,
                        void* mostDerived, engine::Object* obj) {
  State* st = State::From(L);
  const ClassInfo* best = nullptr;
  auto it = st->dynamicTypes.find(std::type_index(dyn));
  if (it != st->dynamicTypes.end()) {
    best = it->second;
  } else if (st->registry) {
    for (auto& c : st->registry->classes)
      if (c->type && *c->type == dyn) best = c.get();
    if (!best && obj)
      for (auto& c : st->registry->classes)
        if (c->fromObject && c->fromObject(obj) && (!best || c->depth > best->depth)) best = c.get();
    st->dynamicTypes.emplace(std::type_index(dyn), best);
  }
  if (!best) return {staticCls, staticPtr};
  void* ptr = *best->type == dyn ? mostDerived : (obj && best->fromObject ? best->fromObject(obj) : nullptr);
  if (!ptr || (staticCls && !Upcast(best, ptr, staticCls))) return {staticCls, staticPtr};
  return {best, ptr};
}

std::string Demangle(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : name;
  std::free(d);
  return out;
}

void ThrowUnbound(const std::type_info& type) {
  throw std::runtime_error("type " + Demangle(type.name()) + " is not exposed to scripts");
}

namespace {

constexpr uint32_t kEventMagic = 0x4b4f4556;
struct EventBox {
  uint32_t magic;
  const MemberInfo* m;
  void* target;
  std::shared_ptr<void> hold;
};

EventBox* ToEventBox(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(EventBox)) return nullptr;
  auto* e = static_cast<EventBox*>(lua_touserdata(L, idx));
  return e->magic == kEventMagic ? e : nullptr;
}

}  // namespace

std::string TypeNameAt(lua_State* L, int idx) {
  if (Box* b = ToBox(L, idx)) return b->cls->fullName;
  if (ToEventBox(L, idx)) return "event";
  return luaL_typename(L, idx);
}

std::string ClassNameOf(lua_State* L, int typeId, const std::type_info& type) {
  if (const ClassInfo* c = State::From(L)->Find(typeId)) return c->fullName;
  return Demangle(type.name());
}

int RaiseError(lua_State* L, const std::string& message) {
  luaL_where(L, 1);
  lua_pushlstring(L, message.data(), message.size());
  lua_concat(L, 2);
  return lua_error(L);
}

// ---- dispatch --------------------------------------------------------------

namespace {

std::string ArgMessage(const MemberInfo& m, bool hasSelf, int index, const std::string& reason) {
  if (m.kind == MemberKind::Property) return "bad value for '" + m.fullName + "' (" + reason + ")";
  if (index < 0) return "'" + m.fullName + "': " + reason;
  if (hasSelf && index == 0) return "bad self for '" + m.fullName + "' (" + reason + ")";
  int shown = hasSelf ? index : index + 1;
  return "bad argument #" + std::to_string(shown) + " to '" + m.fullName + "' (" + reason + ")";
}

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
int Invoke(lua_State* L, const MemberInfo& m, const Callable& c, int first) {
  try {
    StackCheck check(L);
    return check.Results(c.Invoke(L, first));
  } catch (const ConvertError& e) {
    throw std::runtime_error(ArgMessage(m, c.hasSelf, e.index, e.what()));
  }
}

int Dispatch(lua_State* L, const MemberInfo& m, int first, int n) {
  if (m.overloads.empty()) throw std::runtime_error("'" + m.fullName + "' cannot be called");
  int want = first - 1 + m.maxArity;
  if (lua_gettop(L) < want) {
    if (!lua_checkstack(L, want - lua_gettop(L) + 2)) throw std::runtime_error("Lua stack overflow");
    lua_settop(L, want);
  }
  if (m.overloads.size() == 1) {
    const Callable& c = *m.overloads[0];
    if (n > c.arity) {
      auto [index, reason] = c.Mismatch(L, first, n);
      throw std::runtime_error(ArgMessage(m, c.hasSelf, index, reason));
    }
    return Invoke(L, m, c, first);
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
  return Invoke(L, m, *best, first);
}

Box* CheckSelf(lua_State* L, const MemberInfo& m) {
  Box* b = ToBox(L, 1);
  if (!b || !Upcast(b->cls, b->ptr, m.owner))
    throw std::runtime_error("bad self for '" + m.fullName + "' (" + m.owner->fullName + " expected, got " +
                             TypeNameAt(L, 1) + ")");
  if (!m.allowDestroyed && b->cls->toObject && b->cls->toObject(b->ptr)->destroyed())
    throw std::runtime_error("'" + m.fullName + "': the object of type " + b->cls->fullName +
                             " has been destroyed but is still being accessed");
  return b;
}

void PushEventProxy(lua_State* L, const MemberInfo& m, Box* self) {
  State* st = State::From(L);
  void* mem = lua_newuserdatauv(L, sizeof(EventBox), 0);
  void* target = self ? Upcast(self->cls, self->ptr, m.owner) : nullptr;
  new (mem) EventBox{kEventMagic, &m, target, self ? self->hold : nullptr};
  lua_rawgeti(L, LUA_REGISTRYINDEX, st->eventMetaRef);
  lua_setmetatable(L, -2);
}

// Reads a property or event; self at 1 for instance members.
int GetMember(lua_State* L, const MemberInfo& m, Box* self) {
  if (m.kind == MemberKind::Event) {
    PushEventProxy(L, m, self);
    return 1;
  }
  if (!m.getter) throw std::runtime_error("'" + m.fullName + "' is write-only");
  lua_settop(L, self ? 1 : 0);
  return Invoke(L, m, *m.getter, 1);
}

// Writes a property; the value is at `at`, self at 1 for instance members.
void SetMember(lua_State* L, const MemberInfo& m, int at) {
  if (m.kind == MemberKind::Event)
    throw std::runtime_error("'" + m.fullName + "' is an event; use Add and Remove");
  if (m.kind != MemberKind::Property) throw std::runtime_error("'" + m.fullName + "' cannot be assigned");
  if (!m.setter) throw std::runtime_error("'" + m.fullName + "' is read-only");
  Invoke(L, m, *m.setter, at);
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

int MethodTrampoline(lua_State* L) {
  const MemberInfo* m = Upvalue(L);
  return Protected(L, [&] {
    CheckSelf(L, *m);
    if (m->raw) return m->raw(L);
    return Dispatch(L, *m, 1, lua_gettop(L));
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
  return Protected(L, [&] { return GetMember(L, *m, CheckSelf(L, *m)); });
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
      throw std::runtime_error("'" + std::string(b ? b->cls->fullName : "object") + "' has no writable member '" +
                               key + "'");
    }
    CheckSelf(L, *m);
    lua_remove(L, 2);
    SetMember(L, *m, 1);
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

int EventCall(lua_State* L, bool add) {
  return Protected(L, [&] {
    EventBox* e = ToEventBox(L, 1);
    if (!e) throw std::runtime_error(std::string("bad self for '") + (add ? "Add" : "Remove") + "' (event expected, got " +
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
int EventAdd(lua_State* L) { return EventCall(L, true); }
int EventRemove(lua_State* L) { return EventCall(L, false); }
int EventGc(lua_State* L) {
  if (EventBox* e = ToEventBox(L, 1)) {
    e->hold.reset();
    e->magic = 0;
  }
  return 0;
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

void PushMemberClosure(lua_State* L, const MemberInfo* m) {
  lua_pushlightuserdata(L, const_cast<MemberInfo*>(m));
  lua_pushcclosure(L, m->isStatic ? StaticTrampoline : MethodTrampoline, 1);
}

}  // namespace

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

}  // namespace detail

// ---- Registry -------------------------------------------------------------------

Registry::Registry() : data_(std::make_shared<detail::RegistryData>()) {}

std::vector<std::string> Registry::Problems() const { return data_->Finalize(); }

namespace {

using namespace detail;

void BuildClass(lua_State* L, detail::State& st, const ClassInfo& c) {
  // Class table with static members and, for Class.Method(obj, ...), the
  // instance methods too.
  lua_newtable(L);
  int ct = lua_gettop(L);
  lua_newtable(L);
  int staticProps = lua_gettop(L);
  lua_newtable(L);
  int methods = lua_gettop(L);
  lua_newtable(L);
  int props = lua_gettop(L);
  for (const MemberInfo* m : c.flat) {
    switch (m->kind) {
      case MemberKind::Method:
        PushMemberClosure(L, m);
        if (!m->isStatic) {
          lua_pushvalue(L, -1);
          lua_setfield(L, methods, m->name.c_str());
        }
        lua_setfield(L, ct, m->name.c_str());
        break;
      case MemberKind::Property:
      case MemberKind::Event:
        lua_pushlightuserdata(L, const_cast<MemberInfo*>(m));
        lua_setfield(L, m->isStatic ? staticProps : props, m->name.c_str());
        break;
      default:
        break;
    }
  }
  // Class metatable.
  lua_newtable(L);
  lua_pushvalue(L, staticProps);
  lua_pushcclosure(L, ClassIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushvalue(L, staticProps);
  lua_pushcclosure(L, ClassNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(&c));
  lua_pushcclosure(L, CtorTrampoline, 1);
  lua_setfield(L, -2, "__call");
  lua_setmetatable(L, ct);
  // Instance metatable.
  lua_newtable(L);
  int im = lua_gettop(L);
  // Without properties the methods table itself is __index: the VM looks
  // methods up without a C call.
  bool hasProps = false;
  for (const MemberInfo* m : c.flat)
    hasProps |= !m->isStatic && (m->kind == MemberKind::Property || m->kind == MemberKind::Event);
  if (hasProps) {
    lua_pushvalue(L, methods);
    lua_pushvalue(L, props);
    lua_pushcclosure(L, InstanceIndex, 2);
  } else {
    lua_pushvalue(L, methods);
  }
  lua_setfield(L, im, "__index");
  lua_pushvalue(L, props);
  lua_pushcclosure(L, InstanceNewIndex, 1);
  lua_setfield(L, im, "__newindex");
  lua_pushcfunction(L, BoxGc);
  lua_setfield(L, im, "__gc");
  lua_pushcfunction(L, BoxEq);
  lua_setfield(L, im, "__eq");
  lua_pushcfunction(L, BoxToString);
  lua_setfield(L, im, "__tostring");
  lua_pushstring(L, c.fullName.c_str());
  lua_setfield(L, im, "__name");
  for (const MemberInfo* m : c.flat) {
    if (m->kind != MemberKind::Meta || m->name == "__gc" || m->name == "__index" || m->name == "__newindex")
      continue;
    PushMemberClosure(L, m);
    lua_setfield(L, im, m->name.c_str());
  }
  lua_pushvalue(L, im);
  st.metatables[c.index] = luaL_ref(L, LUA_REGISTRYINDEX);
  // Class table -> class, for parameters of type Type.
  lua_rawgeti(L, LUA_REGISTRYINDEX, st.classTablesRef);
  lua_pushvalue(L, ct);
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(&c));
  lua_rawset(L, -3);
  lua_pop(L, 1);
  lua_pushvalue(L, ct);
  st.classTables[c.index] = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_settop(L, ct);
}

// Walks the dotted path from the globals, making namespace tables; leaves
// the parent table on the stack, or returns false with an error recorded.
bool OpenParent(lua_State* L, const std::string& path, std::set<std::string>& ours,
                std::vector<std::string>& errors) {
  lua_pushglobaltable(L);
  size_t start = 0;
  std::string sofar;
  for (;;) {
    size_t dot = path.find('.', start);
    if (dot == std::string::npos) break;
    std::string seg = path.substr(start, dot - start);
    sofar += (sofar.empty() ? "" : ".") + seg;
    int t = lua_getfield(L, -1, seg.c_str());
    if (t == LUA_TNIL) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -1);
      lua_setfield(L, -3, seg.c_str());
      ours.insert(sofar);
    } else if (t != LUA_TTABLE || !ours.count(sofar)) {
      errors.push_back("'" + path + "' collides with the existing global value '" + sofar + "'");
      lua_pop(L, 2);
      return false;
    }
    lua_remove(L, -2);
    start = dot + 1;
  }
  return true;
}

}  // namespace

void Registry::Install(Env& env) const {
  auto problems = data_->Finalize();
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (auto& p : v) s += (s.empty() ? "" : "\n") + p;
    return s;
  };
  if (!problems.empty()) throw RegistryError(join(problems));
  auto& st = *env.state_;
  if (st.disposed || !st.L) throw RegistryError("the script environment is disposed");
  if (st.registry) throw RegistryError("the environment already has its bindings");
  lua_State* L = st.L;
  StackGuard guard(L);
  st.registry = data_;
  st.metatables.assign(data_->classes.size(), LUA_NOREF);
  st.classTables.assign(data_->classes.size(), LUA_NOREF);
  st.dynamicTypes.clear();
  // Identity cache: object address -> userdata, weak values.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushstring(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  st.cacheRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  st.classTablesRef = luaL_ref(L, LUA_REGISTRYINDEX);
  // Event objects: ev:Add(f), ev:Remove(f).
  lua_newtable(L);
  lua_newtable(L);
  lua_pushcfunction(L, EventAdd);
  lua_setfield(L, -2, "Add");
  lua_pushcfunction(L, EventRemove);
  lua_setfield(L, -2, "Remove");
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, EventGc);
  lua_setfield(L, -2, "__gc");
  lua_pushstring(L, "event");
  lua_setfield(L, -2, "__name");
  st.eventMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);

  // Shallow names first, so a class table exists before its nested classes.
  std::vector<const ClassInfo*> order;
  for (auto& c : data_->classes) order.push_back(c.get());
  std::stable_sort(order.begin(), order.end(), [](const ClassInfo* a, const ClassInfo* b) {
    return std::count(a->fullName.begin(), a->fullName.end(), '.') <
           std::count(b->fullName.begin(), b->fullName.end(), '.');
  });
  std::set<std::string> ours;
  std::vector<std::string> errors;
  for (const ClassInfo* c : order) {
    int top = lua_gettop(L);
    if (!OpenParent(L, c->fullName, ours, errors)) {
      lua_settop(L, top);
      continue;
    }
    std::string last = detail::Last(c->fullName);
    if (lua_getfield(L, -1, last.c_str()) != LUA_TNIL) {
      errors.push_back("'" + c->fullName + "' collides with an existing global value");
      lua_settop(L, top);
      continue;
    }
    lua_pop(L, 1);
    if (c->isEnum) {
      lua_createtable(L, 0, static_cast<int>(c->enumValues.size()));
      for (auto& [name, value] : c->enumValues) {
        lua_pushinteger(L, value);
        lua_setfield(L, -2, name.c_str());
      }
    } else {
      BuildClass(L, st, *c);
    }
    lua_setfield(L, -2, last.c_str());
    ours.insert(c->fullName);
    lua_settop(L, top);
  }
  if (!errors.empty()) throw RegistryError(join(errors));
}

}  // namespace platform::lua
