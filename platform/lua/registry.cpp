// The registry: declarations (RegistryData), the checks that run before
// anything is installed, and class building, which turns each declared class
// into its class table, instance metatable and namespace entry. Boxes are in
// box.cpp, what runs when a script touches a member in dispatch.cpp.
#include "platform/lua/registry.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/lua/dispatch.h"

namespace platform::lua {
namespace detail {

// ---- declarations and checks ----------------------------------------------

ClassInfo* RegistryData::Declare(const std::type_info& type, int typeId, const std::string& fullName, bool isEnum) {
  // Declaring a type again returns its existing entry. A different name is recorded as a problem
  // and not thrown, so that Finalize can report it along with the others.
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
  // The index is the position in classes. Install sizes its metatable and class table lists by the
  // same vector, so entries must not be reordered or removed.
  c->index = static_cast<int>(classes.size());
  // byType is indexed by type id, with null for ids not declared. With 3 entries, id 7 grows it to
  // 8.
  if (static_cast<int>(byType.size()) <= typeId) byType.resize(typeId + 1, nullptr);
  byType[typeId] = c.get();
  classes.push_back(std::move(c));
  return classes.back().get();
}

namespace {

// Gives "A.B" for "A.B.C", and an empty string for a top-level name.
std::string Parent(const std::string& path) {
  auto dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(0, dot);
}
std::string Last(const std::string& path) {
  auto dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

void SetMaxArity(MemberInfo& m) {
  // Starts from zero so that a repeated Finalize gives the same result.
  m.maxArity = 0;
  for (auto& o : m.overloads) m.maxArity = std::max(m.maxArity, o->arity);
}

// Walks the bases depth first in declaration order and keeps the first path
// to each ancestor: the one a walk at call time would find.
void CollectAncestors(ClassInfo& root) {
  root.ancestors.clear();
  root.steps.clear();
  // The upcasts that lead from the root to the node being visited, applied in order.
  std::vector<void* (*)(void*)> path;
  std::vector<const ClassInfo*> onPath{&root};
  std::function<void(const ClassInfo&)> walk = [&](const ClassInfo& node) {
    for (const BaseLink& b : node.bases) {
      // Skips undeclared bases and classes already on this path. Inheritance cycles are not
      // reported until flatten runs later, so this walk has to end by itself.
      if (!b.cls || std::find(onPath.begin(), onPath.end(), b.cls) != onPath.end()) continue;
      path.push_back(b.up);
      bool known =
          std::any_of(root.ancestors.begin(), root.ancestors.end(), [&](const Ancestor& a) { return a.cls == b.cls; });
      if (!known) {
        // All paths share one array, and an ancestor stores its path's length and start. If D
        // derives from B and B from A, B gets length 1 at 0 and A gets length 2 at 1, for three
        // steps in total.
        int first = static_cast<int>(root.steps.size());
        root.steps.insert(root.steps.end(), path.begin(), path.end());
        root.ancestors.push_back({b.cls, static_cast<int>(path.size()), first});
      }
      onPath.push_back(b.cls);
      walk(*b.cls);
      onPath.pop_back();
      path.pop_back();
    }
  };
  walk(root);
}

}  // namespace

// Resolves the links between classes, rebuilds the derived lists and returns all problems found.
// It can run repeatedly: it starts from a copy of the recorded problems and clears what it fills.
// Base links come first, because the ancestor walk and the flattening both follow them.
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
      // An id beyond the end of byType belongs to a type that was never declared.
      b.cls = b.typeId < static_cast<int>(byType.size()) ? byType[b.typeId] : nullptr;
      if (!b.cls) out.push_back("a base class of '" + c->fullName + "' is not declared");
    }
  for (auto& c : classes) CollectAncestors(*c);
  // Names within a class: members, enum values and nested classes share one
  // space; metamethods have their own.
  std::map<std::string, std::set<std::string>> nested;
  for (auto& c : classes) nested[Parent(c->fullName)].insert(Last(c->fullName));
  for (auto& c : classes) {
    std::set<std::string> seen, metas;
    for (auto& m : c->members) {
      auto& set = m->kind == MemberKind::Meta ? metas : seen;
      if (!set.insert(m->name).second) out.push_back("'" + m->fullName + "' is declared twice");
      // Searching backwards from position 0 makes this a prefix test.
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
    // The reference survives the recursion below, since inserting into a std::map does not move
    // its entries.
    int& s = state[c];
    if (s == 2) return;
    // Meeting a class that is still being visited means the walk came back to it through its own
    // bases.
    if (s == 1) {
      out.push_back("'" + c->fullName + "' inherits from itself");
      return;
    }
    s = 1;
    c->flat.clear();
    c->depth = 0;
    // The flag keeps metamethods apart from ordinary names. Own members enter first, then the
    // bases in declaration order, and the first to take a name wins: if bases B and C both have
    // Move, B's is kept.
    std::set<std::pair<bool, std::string>> names;
    for (auto& m : c->members) {
      c->flat.push_back(m.get());
      names.insert({m->kind == MemberKind::Meta, m->name});
      SetMaxArity(*m);
    }
    for (auto& b : c->bases) {
      if (!b.cls) continue;
      auto* base = const_cast<ClassInfo*>(b.cls);
      // The base's list is complete after this call, so looking at direct bases is enough to
      // inherit from the whole chain.
      flatten(base);
      // Depth is the longest chain of bases: 0 without any, 2 for a class whose base has a base.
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

}  // namespace detail

// ---- Registry: installing the declarations ------------------------------------

Registry::Registry() : data_(std::make_shared<detail::RegistryData>()) {}

// Runs the same checks as Install, so declarations can be tested without an environment.
std::vector<std::string> Registry::Problems() const { return data_->Finalize(); }

namespace {

using namespace detail;

// Builds the tables of one class, records them in the environment state and leaves the class table
// on top of the stack for Install to store. The four working tables are addressed by absolute
// position, so later pushes do not disturb them.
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
          // One closure serves both tables; each lua_setfield pops one copy.
          lua_pushvalue(L, -1);
          lua_setfield(L, methods, m->name.c_str());
        }
        lua_setfield(L, ct, m->name.c_str());
        break;
      case MemberKind::Property:
      case MemberKind::Event:
        // Lua holds a bare pointer to the declaration. The registry pointer that Install keeps in
        // the state is what keeps it alive.
        lua_pushlightuserdata(L, const_cast<MemberInfo*>(m));
        lua_setfield(L, m->isStatic ? staticProps : props, m->name.c_str());
        break;
      default:
        break;
    }
  }
  // Class metatable.
  lua_newtable(L);
  // Lua calls these handlers when the class table lacks the key. Static properties are never
  // stored in it directly, so reads and writes of them both get here, while methods are found
  // without a call.
  lua_pushvalue(L, staticProps);
  lua_pushcclosure(L, ClassIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushvalue(L, staticProps);
  lua_pushcclosure(L, ClassNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(&c));
  lua_pushcclosure(L, CtorTrampoline, 1);
  lua_setfield(L, -2, "__call");
  // Attached after the members are in place: lua_setfield honours __newindex, so earlier the
  // assignments above would have gone to ClassNewIndex.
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
  // Set even when there are no properties, so that assignments to an instance still go through
  // InstanceNewIndex.
  lua_pushvalue(L, props);
  lua_pushcclosure(L, InstanceNewIndex, 1);
  lua_setfield(L, im, "__newindex");
  // Lua looks for __gc when a metatable is attached to a value, so it has to be here before the
  // first instance is made.
  lua_pushcfunction(L, BoxGc);
  lua_setfield(L, im, "__gc");
  lua_pushcfunction(L, BoxEq);
  lua_setfield(L, im, "__eq");
  lua_pushcfunction(L, BoxToString);
  lua_setfield(L, im, "__tostring");
  lua_pushstring(L, c.fullName.c_str());
  lua_setfield(L, im, "__name");
  for (const MemberInfo* m : c.flat) {
    // These three stay with the handlers set above. A declared __eq or __tostring does replace the
    // default one.
    if (m->kind != MemberKind::Meta || m->name == "__gc" || m->name == "__index" || m->name == "__newindex") continue;
    PushMemberClosure(L, m);
    lua_setfield(L, im, m->name.c_str());
  }
  // luaL_ref pops its value, so a copy is referenced.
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
  // Drops the working tables and the instance metatable; the closures and the registry hold those
  // still needed.
  lua_settop(L, ct);
}

// Walks the dotted path from the globals, making namespace tables; leaves
// the parent table on the stack, or returns false with an error recorded.
bool OpenParent(lua_State* L, const std::string& path, std::set<std::string>& ours, std::vector<std::string>& errors) {
  lua_pushglobaltable(L);
  size_t start = 0;
  std::string sofar;
  // One table, the parent reached so far, is on the stack at the start of each round. For
  // "Game.UI.Button" the loop opens Game and UI and leaves Button to the caller.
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
      // An existing table can be entered just when this installation made it, so a class named
      // "string.Extra" is refused and the standard library stays unchanged.
      errors.push_back("'" + path + "' collides with the existing global value '" + sofar + "'");
      lua_pop(L, 2);
      return false;
    }
    // Removes the old parent from under the new one, so the stack does not grow with the length of
    // the path.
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
  // Declaration problems are thrown together, before the environment is changed.
  if (!problems.empty()) throw RegistryError(join(problems));
  auto& st = *env.state_;
  if (st.disposed || !st.L) throw RegistryError("the script environment is disposed");
  if (st.registry) throw RegistryError("the environment already has its bindings");
  lua_State* L = st.L;
  StackGuard guard(L);
  // Shares ownership of the declarations, because the closures and tables built below point into
  // them.
  st.registry = data_;
  // Enums get neither a metatable nor a class table reference, so their slots keep LUA_NOREF.
  st.metatables.assign(data_->classes.size(), LUA_NOREF);
  st.classTables.assign(data_->classes.size(), LUA_NOREF);
  st.dynamicTypes.clear();
  // Identity cache: object address -> userdata, weak values.
  lua_newtable(L);
  lua_newtable(L);
  // With weak values the cache does not keep a userdata alive; its entry disappears once the
  // userdata is collected.
  lua_pushstring(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  st.cacheRef = luaL_ref(L, LUA_REGISTRYINDEX);
  // Has to exist before the loop below, since BuildClass adds each class table to it.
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
  // Sorts by number of dots and keeps declaration order among equals. If "Game.Unit.State" came
  // before "Game.Unit", OpenParent would make a plain namespace table for Game.Unit, and the class
  // itself would then collide with it.
  std::stable_sort(order.begin(), order.end(), [](const ClassInfo* a, const ClassInfo* b) {
    return std::count(a->fullName.begin(), a->fullName.end(), '.') <
           std::count(b->fullName.begin(), b->fullName.end(), '.');
  });
  std::set<std::string> ours;
  std::vector<std::string> errors;
  for (const ClassInfo* c : order) {
    int top = lua_gettop(L);
    // A collision is noted and the loop moves on with the stack restored, so one run reports them
    // all.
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
    // An enum is a plain table from name to integer, without a metatable.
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
    // Makes the class's table one that OpenParent may enter, which nested classes depend on.
    ours.insert(c->fullName);
    lua_settop(L, top);
  }
  if (!errors.empty()) throw RegistryError(join(errors));
}

}  // namespace platform::lua
