#pragma once
// Internals shared by the environment, the conversions and the registry.
// Nothing outside platform/lua/ includes this header or names `detail`: code
// elsewhere uses the public headers (env.h, registry.h, convert.h,
// function.h, value.h, stack.h, type.h, delegate.h).
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/lua/lua_api.h"
#include "platform/lua/stack.h"

namespace platform::engine {
class Object;
}

namespace platform::lua::detail {

struct ClassInfo;
struct MemberInfo;
struct RegistryData;

// A small dense id per C++ type, for O(1) class lookups.
int NextTypeId();
template <class T>
int TypeId() {
  static const int id = NextTypeId();
  return id;
}

// Per-environment state; Functions keep it alive to see that it was disposed.
struct State : std::enable_shared_from_this<State> {
  lua_State* L = nullptr;
  bool disposed = false;
  int depth = 0;  // C++ -> Lua calls in progress
  bool closePending = false;
  std::vector<std::function<std::optional<std::string>(const std::string&)>> loaders;
  std::shared_ptr<RegistryData> registry;
  std::vector<int> metatables;   // by ClassInfo::index
  std::vector<int> classTables;  // by ClassInfo::index
  std::unordered_map<std::type_index, const ClassInfo*> dynamicTypes;
  int cacheRef = LUA_NOREF;        // weak-valued identity cache
  int classTablesRef = LUA_NOREF;  // class table -> ClassInfo
  int eventMetaRef = LUA_NOREF;
  std::string lastTrace;  // written by the message handler
  std::mutex pendingMutex;
  std::vector<int> pendingUnrefs;  // references dropped on other threads
  // Set when the Env goes while a call is running: the state stays until the
  // outermost call returns, so no call has to hold a reference of its own.
  std::shared_ptr<State> keepUntilReturn;

  static State* From(lua_State* L) { return *static_cast<State**>(lua_getextraspace(L)); }
  const ClassInfo* Find(int typeId) const;
  // A class declared on the registry after this state got its bindings has
  // no metatable here: to this state it is not a bound type.
  bool Installed(const ClassInfo* c) const;
  void Unref(int ref);
  void DrainUnrefs();
};

// Counts a C++ -> Lua call; the outermost one closes a state disposed
// meanwhile and lets go of a state whose Env went meanwhile. The state must
// be alive and not disposed when the call begins (an Env then holds it).
class CallDepth {
 public:
  explicit CallDepth(State& st) : st_(st) { ++st_.depth; }
  ~CallDepth() {
    if (--st_.depth == 0 && (st_.closePending || st_.keepUntilReturn)) Outermost(st_);
  }
  CallDepth(const CallDepth&) = delete;
  CallDepth& operator=(const CallDepth&) = delete;

 private:
  static void Outermost(State& st);
  State& st_;
};

void CloseState(State& st);

// One overload of a member.
struct Callable {
  virtual ~Callable() = default;
  // 0: the arguments do not fit; higher is a better fit.
  virtual int Match(lua_State* L, int first, int n) const = 0;
  // Converts the arguments, calls, pushes the results; returns their count.
  // `self`, when given, is the object at `first` already checked and cast to
  // the member's class; only overloads with takesSelf are handed one.
  virtual int Invoke(lua_State* L, int first, void* self = nullptr) const = 0;
  // "(string, integer)", self excluded.
  virtual std::string Signature(lua_State* L) const = 0;
  // Why Match failed: the parameter position (self included) and the reason.
  virtual std::pair<int, std::string> Mismatch(lua_State* L, int first, int n) const = 0;
  // "boolean"; empty when nothing is returned.
  virtual std::string Result(lua_State* L) const = 0;
  int arity = 0;  // parameters, self included
  bool hasSelf = false;
  // The first parameter is the member's own class (by reference, pointer or
  // copy), so a checked self can be passed in instead of read again.
  bool takesSelf = false;
  // This overload's own trampoline when it is a method's only one (upvalue
  // 1: the MemberInfo); null where the general one serves.
  lua_CFunction method = nullptr;
};

// Event access of one event member.
struct EventAccess {
  virtual ~EventAccess() = default;
  virtual void Add(lua_State* L, void* target, int idx) const = 0;
  virtual void Remove(lua_State* L, void* target, int idx) const = 0;
  // The handlers' parameters: "(string, integer)".
  virtual std::string Handler(lua_State* L) const = 0;
};

enum class MemberKind { Method, Property, Event, Constructor, Meta };

struct MemberInfo {
  std::string name;
  std::string fullName;  // "App.X.Name"
  const ClassInfo* owner = nullptr;
  MemberKind kind = MemberKind::Method;
  bool isStatic = false;
  bool allowDestroyed = false;
  bool isField = false;  // declared with field(): a data member or static variable
  std::vector<std::unique_ptr<Callable>> overloads;
  std::unique_ptr<Callable> getter, setter;
  std::unique_ptr<EventAccess> event;
  lua_CFunction raw = nullptr;
  int maxArity = 0;
};

struct BaseLink {
  int typeId;
  void* (*up)(void*);
  const ClassInfo* cls = nullptr;
};

// A class reachable through the declared bases, direct or not, `dist` steps
// up: the casts that lead there are steps[first, first + dist) of the
// derived class.
struct Ancestor {
  const ClassInfo* cls;
  int dist;
  int first;
};

struct ClassInfo {
  std::string fullName;
  std::string summary;  // one line for the script reference
  int typeId = -1;
  int index = -1;
  const std::type_info* type = nullptr;
  bool isEnum = false;
  std::vector<std::pair<std::string, lua_Integer>> enumValues;
  std::vector<BaseLink> bases;
  std::vector<std::unique_ptr<MemberInfo>> members;
  std::unique_ptr<MemberInfo> ctor;
  const engine::Object* (*toObject)(const void*) = nullptr;
  void* (*fromObject)(engine::Object*) = nullptr;
  std::function<std::shared_ptr<engine::Object>()> componentFactory;
  // Filled when the registry is finalised.
  std::vector<const MemberInfo*> flat;  // own members first, then inherited
  int depth = 0;
  // Every ancestor once, reached as a depth-first walk of the bases in
  // declaration order first reaches it; casts are table look-ups, not walks.
  std::vector<Ancestor> ancestors;
  std::vector<void* (*)(void*)> steps;
};

struct RegistryData {
  std::vector<std::unique_ptr<ClassInfo>> classes;
  std::vector<const ClassInfo*> byType;  // by TypeId
  std::vector<std::string> problems;     // found while declaring

  ClassInfo* Declare(const std::type_info& type, int typeId, const std::string& fullName, bool isEnum);
  // Resolves bases, flattens members and checks for colliding names.
  std::vector<std::string> Finalize();
};

// Userdata of bound objects.
constexpr uint32_t kBoxMagic = 0x4b4f5242;
struct Box {
  uint32_t magic;
  const ClassInfo* cls;
  void* ptr;             // typed as cls
  const void* identity;  // most-derived address, or null for copies
  std::shared_ptr<void> hold;
};
// A light userdata has no length, so two API calls tell a box.
inline Box* ToBox(lua_State* L, int idx) {
  auto* b = static_cast<Box*>(lua_touserdata(L, idx));
  if (!b || lua_rawlen(L, idx) != sizeof(Box)) return nullptr;
  return b->magic == kBoxMagic ? b : nullptr;
}
// Userdata of event members (obj.ev, App.X.ev): the member and its target.
constexpr uint32_t kEventMagic = 0x4b4f4556;
struct EventBox {
  uint32_t magic;
  const MemberInfo* m;
  void* target;
  std::shared_ptr<void> hold;
};
EventBox* ToEventBox(lua_State* L, int idx);
// Casts p (a `from`) to a `to`; null when unrelated. *dist is the number of
// steps up the hierarchy.
inline void* Upcast(const ClassInfo* from, void* p, const ClassInfo* to, int* dist = nullptr) {
  if (from == to) {
    if (dist) *dist = 0;
    return p;
  }
  for (const Ancestor& a : from->ancestors) {
    if (a.cls != to) continue;
    for (int i = a.first; i < a.first + a.dist; ++i) p = from->steps[i](p);
    if (dist) *dist = a.dist;
    return p;
  }
  return nullptr;
}
void PushBox(lua_State* L, const ClassInfo* cls, void* ptr, std::shared_ptr<void> hold, const void* identity);
struct Resolved {
  const ClassInfo* cls;
  void* ptr;
};
// The most derived bound class of an object whose dynamic type differs from
// its static one; `mostDerived` points at the complete object.
Resolved ResolveDynamic(lua_State* L, const ClassInfo* staticCls, void* staticPtr, const std::type_info& dyn,
                        void* mostDerived, engine::Object* obj);
// "string", "no value", "App.X".
std::string TypeNameAt(lua_State* L, int idx);
std::string ClassNameOf(lua_State* L, int typeId, const std::type_info& type);
std::string Demangle(const char* name);
[[noreturn]] void ThrowUnbound(const std::type_info& type);

// Pushes a closure that owns a callable (std::function results).
void PushOwnedCallable(lua_State* L, std::unique_ptr<Callable> c, std::string name);

// Lua error with position, raised outside any C++ catch block.
int RaiseError(lua_State* L, const std::string& message);
// Message handler for pcall: records the traceback in State::lastTrace and
// turns a non-string error object into text.
int MessageHandler(lua_State* L);
// After a failed pcall: the error as ScriptError (pops the message and the
// `below` values under it).
[[noreturn]] void ThrowScriptError(lua_State* L, State& st, int status, int below = 0);

}  // namespace platform::lua::detail
