/*
 * Holds the table of registered classes, the handlers behind their methods and fields, and the
 * counts of live handles. A call looks its handler up by name under the owner's lock, copies the
 * shared pointer and runs it unlocked, so handlers may call back or replace each other. Anything
 * removed from a table is likewise destroyed after unlocking. Class handles are counted per name
 * under the registry lock, while object references and proxies use plain atomics.
 */
#include "platform/java/java_registry.h"

#include <atomic>

#include "platform/java/interop_internal.h"

namespace platform::java {
namespace {

struct RegistryState {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<JavaClassImpl>> classes;
  std::map<std::string, int> open_handles;
  int class_handles = 0;  // the sum of open_handles
};

std::atomic<int> g_object_refs{0};
std::atomic<int> g_proxies{0};

RegistryState& State() {
  static RegistryState* s = new RegistryState();  // outlives static handles
  return *s;
}

// Returns a shared copy rather than a reference into the map, so the result stays valid if another
// thread replaces or erases the entry after the unlock. A missing key gives null.
template <class M>
std::shared_ptr<typename M::mapped_type::element_type> Lookup(std::mutex& lock, const M& map,
                                                               const std::string& key) {
  std::lock_guard<std::mutex> g(lock);
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

// Sets map[key]; a handler it replaces is released after the lock, since
// what it holds may call back into its owner as it goes.
template <class M>
void Replace(std::mutex& lock, M& map, std::string key, typename M::mapped_type value) {
  std::lock_guard<std::mutex> g(lock);
  // After the swap `value` holds the old handler, and as a parameter it outlives the local guard.
  map[std::move(key)].swap(value);
}

}  // namespace

JavaInstance::JavaInstance(std::string className) : class_name_(std::move(className)) {}

JavaInstance::~JavaInstance() = default;

Value JavaInstance::Call(const std::string& method, const Args& args) {
  auto fn = Lookup(lock_, methods_, method);
  if (!fn)
    throw JavaException("java.lang.NoSuchMethodError: no method " + class_name_ + "." + method +
                        " taking " + std::to_string(args.size()) + " argument(s)");
  return (*fn)(args);
}

JavaInstance& JavaInstance::Method(std::string name, MethodFn fn) {
  Replace(lock_, methods_, std::move(name), std::make_shared<MethodFn>(std::move(fn)));
  return *this;
}

// Needs the instance to be owned by a shared_ptr already. Each call makes a new handle, so
// releasing one does not end another.
JavaObject JavaInstance::Self() { return JavaObject::Wrap(shared_from_this()); }

JavaClassImpl::~JavaClassImpl() = default;

std::string JavaClassImpl::name() const {
  std::lock_guard<std::mutex> g(lock_);
  return name_;
}

Value JavaClassImpl::CallStatic(const std::string& method, const Args& args) {
  auto fn = Lookup(lock_, statics_, method);
  if (!fn)
    throw JavaException("java.lang.NoSuchMethodError: no static method " + name() + "." + method +
                        " taking " + std::to_string(args.size()) + " argument(s)");
  return (*fn)(args);
}

Value JavaClassImpl::GetStatic(const std::string& field) {
  auto fn = Lookup(lock_, fields_, field);
  if (!fn) throw JavaException("java.lang.NoSuchFieldError: no static field " + name() + "." + field);
  // The getter runs on each read, so a field can give a different value each time.
  return (*fn)();
}

std::shared_ptr<JavaInstance> JavaClassImpl::New() {
  std::shared_ptr<Factory> f;
  {
    std::lock_guard<std::mutex> g(lock_);
    // Copied in an inner scope so that the factory runs unlocked and name() below can take the
    // same mutex.
    f = factory_;
  }
  if (!f) throw JavaException("java.lang.NoSuchMethodError: no constructor " + name() + ".<init>()");
  return (*f)();
}

JavaClassImpl& JavaClassImpl::Static(std::string method, MethodFn fn) {
  Replace(lock_, statics_, std::move(method), std::make_shared<MethodFn>(std::move(fn)));
  return *this;
}

JavaClassImpl& JavaClassImpl::Field(std::string field, FieldGetter fn) {
  Replace(lock_, fields_, std::move(field), std::make_shared<FieldGetter>(std::move(fn)));
  return *this;
}

JavaClassImpl& JavaClassImpl::Constructor(Factory fn) {
  auto fresh = std::make_shared<Factory>(std::move(fn));
  std::lock_guard<std::mutex> g(lock_);
  factory_.swap(fresh);  // the old factory goes with `fresh`, after the lock
  return *this;
}

void JavaRegistry::Register(std::string className, std::shared_ptr<JavaClassImpl> impl) {
  if (!impl) return Unregister(className);
  {
    std::lock_guard<std::mutex> g(impl->lock_);
    // The first registration fixes the name used in error messages: a class registered as "a.B"
    // and then also as "a.C" still reports "a.B".
    if (impl->name_.empty()) impl->name_ = className;
  }
  auto& s = State();
  std::shared_ptr<JavaClassImpl> old;
  std::lock_guard<std::mutex> g(s.lock);
  old = std::exchange(s.classes[std::move(className)], std::move(impl));
  // `old` is declared before the guard, so it goes after the lock is released.
}

void JavaRegistry::Unregister(const std::string& className) {
  auto& s = State();
  // Must outlive the guard. If the removed class holds the last copy of a JavaClass, destroying it
  // calls CountHandle, which takes this same non-recursive lock.
  std::shared_ptr<JavaClassImpl> old;
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.classes.find(className);
  if (it == s.classes.end()) return;
  old = std::move(it->second);
  s.classes.erase(it);
}

void JavaRegistry::Clear() {
  auto& s = State();
  std::map<std::string, std::shared_ptr<JavaClassImpl>> old;
  std::lock_guard<std::mutex> g(s.lock);
  old.swap(s.classes);
}

std::shared_ptr<JavaClassImpl> JavaRegistry::Find(const std::string& className) {
  auto& s = State();
  return Lookup(s.lock, s.classes, className);
}

int JavaRegistry::OpenHandles(const std::string& className) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.open_handles.find(className);
  return it == s.open_handles.end() ? 0 : it->second;
}

// The three numbers are read one after another, not as one snapshot, so they may disagree while
// other threads create or release handles.
JavaRegistry::LiveCounts JavaRegistry::Live() {
  LiveCounts c;
  {
    auto& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    c.classHandles = s.class_handles;
  }
  c.objectReferences = g_object_refs.load(std::memory_order_acquire);
  c.proxies = g_proxies.load(std::memory_order_acquire);
  return c;
}

void ExpectArgCount(const Args& args, size_t count, const std::string& where) {
  if (args.size() != count)
    throw JavaException("java.lang.NoSuchMethodError: " + where + " takes " + std::to_string(count) +
                        " argument(s), not " + std::to_string(args.size()));
}

namespace internal {

void CountHandle(const std::string& className, int delta) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  int& n = s.open_handles[className];
  n += delta;
  s.class_handles += delta;
  // Erasing at zero keeps the map to names with open handles, and OpenHandles reads a missing name
  // as 0. Two handles on one class take the entry to 2; ending both takes it to 1, then removes
  // it. `n` dangles after the erase, so this comes last.
  if (n == 0) s.open_handles.erase(className);
}

void CountObjectRef(int delta) { g_object_refs.fetch_add(delta, std::memory_order_acq_rel); }

void CountProxy(int delta) { g_proxies.fetch_add(delta, std::memory_order_acq_rel); }

}  // namespace internal
}  // namespace platform::java
