/*
 * Implements a class handle that works with the interop on or off. While it is on, calls go
 * through Resolve() to the registered class; while it is off, they are recorded and answer with an
 * empty Value. Copies share one Handle, whose mutex guards the class pointer and the released
 * flag. Each counted handle is uncounted once, by Release() or by the destructor.
 */
#include "platform/java/java_class.h"

#include <mutex>

#include "platform/java/interop.h"
#include "platform/java/interop_internal.h"

namespace platform::java {

struct JavaClass::Handle {
  std::string name;
  mutable std::mutex lock;
  std::shared_ptr<JavaClassImpl> impl;  // null while off, or once released
  bool released = false;

  ~Handle() {
    if (!released) internal::CountHandle(name, -1);
  }

  // The class to call, looked up now if the handle was made while off.
  std::shared_ptr<JavaClassImpl> Resolve() {
    // The class found is kept, so registering another one under the same name later does not
    // change what this handle calls.
    std::lock_guard<std::mutex> g(lock);
    ThrowIfReleased();
    if (!impl) {
      impl = JavaRegistry::Find(name);
      if (!impl) throw JavaException("java.lang.ClassNotFoundException: " + name);
    }
    return impl;
  }

  void CheckLive() const {
    std::lock_guard<std::mutex> g(lock);
    ThrowIfReleased();
  }

  // Caller holds `lock`.
  void ThrowIfReleased() const {
    if (released)
      throw JavaException("java.lang.IllegalStateException: class " + name +
                          " used after its handle was released");
  }
};

JavaClass::JavaClass(std::string className) {
  auto h = std::make_shared<Handle>();
  h->name = std::move(className);
  if (Interop::Enabled()) {
    h->impl = JavaRegistry::Find(h->name);
    if (!h->impl) {
      // Stops ~Handle from subtracting a count that was not yet added.
      h->released = true;  // never counted
      throw JavaException("java.lang.ClassNotFoundException: " + h->name);
    }
  } else {
    Interop::Record({"class", h->name, "", {}});
  }
  internal::CountHandle(h->name, +1);
  h_ = std::move(h);
}

const std::string& JavaClass::name() const {
  static const std::string empty;
  return h_ ? h_->name : empty;
}

Value JavaClass::CallStaticRaw(const std::string& method, Args args) const {
  if (!h_) throw JavaException("java.lang.NullPointerException: static call '" + method + "' without a class");
  if (!Interop::Enabled()) {
    // A released handle fails even while the interop is off, so desktop runs show the same misuse
    // as Android runs.
    h_->CheckLive();
    Interop::Record({"static", h_->name, method, std::move(args)});
    return {};
  }
  auto impl = h_->Resolve();
  internal::PrepareArgs(args);
  return internal::GuardJava([&] { return impl->CallStatic(method, args); });
}

Value JavaClass::GetStaticRaw(const std::string& field) const {
  if (!h_) throw JavaException("java.lang.NullPointerException: static field '" + field + "' without a class");
  if (!Interop::Enabled()) {
    h_->CheckLive();
    Interop::Record({"field", h_->name, field, {}});
    return {};
  }
  auto impl = h_->Resolve();
  return internal::GuardJava([&] { return impl->GetStatic(field); });
}

void JavaClass::Release() {
  if (!h_) return;
  std::shared_ptr<JavaClassImpl> dropped;
  {
    std::lock_guard<std::mutex> g(h_->lock);
    if (h_->released) return;
    h_->released = true;
    // Moved out so that the class, if this was its last reference, is destroyed after the lock is
    // released. A call already past Resolve() has its own reference and finishes normally.
    dropped = std::move(h_->impl);
  }
  internal::CountHandle(h_->name, -1);
  if (!Interop::Enabled()) Interop::Record({"release", h_->name, "", {}});
}

bool JavaClass::released() const {
  if (!h_) return false;
  std::lock_guard<std::mutex> g(h_->lock);
  return h_->released;
}

}  // namespace platform::java
