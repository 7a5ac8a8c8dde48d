/*
 * Implements object handles and the conversion of objects that cross into or out of the Java side.
 * A handle either holds a JavaInstance, which is counted, or is inert because it was made while
 * the interop was off. Calls copy the instance pointer under the handle's lock and run without it.
 * PrepareArgs and PrepareResult swap handles for new ones on the same instance, so each side can
 * release its own.
 */
#include "platform/java/java_object.h"

#include <mutex>

#include "platform/java/interop.h"
#include "platform/java/interop_internal.h"

namespace platform::java {

struct JavaObject::Handle {
  std::string class_name;
  mutable std::mutex lock;
  std::shared_ptr<JavaInstance> instance;  // null when inert or released; counted while set
  bool released = false;

  void Hold(std::shared_ptr<JavaInstance> i) {
    instance = std::move(i);
    internal::CountObjectRef(+1);
  }
  ~Handle() {
    if (instance) internal::CountObjectRef(-1);
  }
};

JavaObject::JavaObject(std::string className) {
  auto h = std::make_shared<Handle>();
  h->class_name = className;
  if (!Interop::Enabled()) {
    Interop::Record({"new", className, "", {}});
    h_ = std::move(h);
    return;
  }
  auto impl = JavaRegistry::Find(className);
  if (!impl) throw JavaException("java.lang.ClassNotFoundException: " + className);
  std::shared_ptr<JavaInstance> inst;
  // GuardJava expects a Value, so the instance leaves through the captured variable and the
  // returned Value is a dummy. The guard still turns a factory's C++ exception into a
  // JavaException.
  internal::GuardJava([&] {
    inst = impl->New();
    return Value();
  });
  if (!inst) throw JavaException("java.lang.InstantiationException: " + className);
  h->Hold(std::move(inst));
  h_ = std::move(h);
}

JavaObject JavaObject::Wrap(std::shared_ptr<JavaInstance> instance) {
  JavaObject o;
  if (!instance) return o;
  o.h_ = std::make_shared<Handle>();
  // Must read the class name before the next line moves the instance away.
  o.h_->class_name = instance->className();
  o.h_->Hold(std::move(instance));
  return o;
}

bool JavaObject::IsNull() const { return !h_; }

std::string JavaObject::className() const { return h_ ? h_->class_name : std::string(); }

Value JavaObject::CallRaw(const std::string& method, Args args) const {
  std::shared_ptr<JavaInstance> inst;
  if (h_) {
    std::lock_guard<std::mutex> g(h_->lock);
    if (h_->released)
      throw JavaException("java.lang.IllegalStateException: " + h_->class_name +
                          " object used after its handle was released");
    // The copy keeps the instance alive if the handle is released during the call, and lets the
    // called method use this same handle without deadlocking on its mutex.
    inst = h_->instance;
  }
  // Tested before the null check, so a call on a null reference is recorded with an empty class
  // name while the interop is off, and raises only while it is on.
  if (!Interop::Enabled()) {
    Interop::Record({"call", className(), method, std::move(args)});
    return {};
  }
  if (!inst)
    throw JavaException("java.lang.NullPointerException: Attempt to invoke method '" + method +
                        "' on a null object reference");
  internal::PrepareArgs(args);
  return internal::GuardJava([&] { return inst->Call(method, args); });
}

void JavaObject::Release() {
  if (!h_) return;
  std::shared_ptr<JavaInstance> dropped;
  {
    std::lock_guard<std::mutex> g(h_->lock);
    if (h_->released) return;
    h_->released = true;
    dropped = std::move(h_->instance);
  }
  if (dropped) internal::CountObjectRef(-1);
  if (!Interop::Enabled()) Interop::Record({"release", h_->class_name, "", {}});
  // `dropped` may be the last reference; it goes here, outside the lock.
}

bool JavaObject::released() const {
  if (!h_) return false;
  std::lock_guard<std::mutex> g(h_->lock);
  return h_->released;
}

std::shared_ptr<JavaInstance> JavaObject::instance() const {
  if (!h_) return nullptr;
  std::lock_guard<std::mutex> g(h_->lock);
  return h_->instance;
}

bool operator==(const JavaObject& a, const JavaObject& b) {
  if (a.h_ == b.h_) return true;
  if (!a.h_ || !b.h_) return false;
  auto ia = a.instance(), ib = b.instance();
  // Two separate handles match only through a shared live instance. Two inert or released handles
  // both have a null instance and so are unequal, while two null references were already equal
  // above.
  return ia && ia == ib;
}

namespace internal {

void PrepareArgs(Args& args) {
  for (auto& a : args) {
    if (a.kind() != Value::Kind::Object) continue;
    const JavaObject& o = std::get<JavaObject>(a.variant());
    if (o.released())
      throw JavaException("java.lang.IllegalStateException: " + o.className() +
                          " object passed after its handle was released");
    // A null reference stays null, and an inert object also becomes a null reference because it
    // has no instance to wrap.
    a = Value(JavaObject::Wrap(o.instance()));
  }
}

Value PrepareResult(Value v) {
  if (v.kind() != Value::Kind::Object) return v;
  return Value(JavaObject::Wrap(std::get<JavaObject>(v.variant()).instance()));
}

}  // namespace internal
}  // namespace platform::java
