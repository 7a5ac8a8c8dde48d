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

  static State* From(lua_State* L) { return *static_cast<State**>(lua_getextraspace(L)); }
  const ClassInfo* Find(int typeId) const;
  void Unref(int ref);
  void DrainUnrefs();
};

// Counts a C++ -> Lua call; the outermost one closes a state disposed meanwhile.
class CallDepth {
 public:
  explicit CallDepth(std::shared_ptr<State> st) : st_(std::move(st)) { ++st_->depth; }
  ~CallDepth();
  CallDepth(const CallDepth&) = delete;
  CallDepth& operator=(const CallDepth&) = delete;

 private:
  std::shared_ptr<State> st_;
};

void CloseState(State& st);

// One overload of a member.
struct Callable {
  virtual ~Callable() = default;
  // 0: the arguments do not fit; higher is a better fit.
  virtual int Match(lua_State* L, int first, int n) const = 0;
  // Converts the arguments, calls, pushes the results; returns their count.
  virtual int Invoke(lua_State* L, int first) const = 0;
  // "(string, integer)", self excluded.
  virtual std::string Signature(lua_State* L) const = 0;
  // Why Match failed: the parameter position (self included) and the reason.
  virtual std::pair<int, std::string> Mismatch(lua_State* L, int first, int n) const = 0;
  // "boolean"; empty when nothing is returned.
  virtual std::string Result(lua_State* L) const = 0;
  int arity = 0;  // parameters, self included
  bool hasSelf = false;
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
Box* ToBox(lua_State* L, int idx);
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
void* Upcast(const ClassInfo* from, void* p, const ClassInfo* to, int* dist = nullptr);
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
// After a failed pcall: the error as ScriptError (pops the message).
[[noreturn]] void ThrowScriptError(lua_State* L, State& st, int status);

}  // namespace platform::lua::detail
