#pragma once
// Handle on a Java object. Copies share one handle, so Release() ends it for
// every copy; the Java side keeps its own references and is not affected.
#include <memory>
#include <string>
#include <vector>

namespace platform::java {

class JavaInstance;
class Value;
using Args = std::vector<Value>;

class JavaObject {
 public:
  // The null reference.
  JavaObject() = default;
  // `new className()`. With the interop on, a class that is not registered
  // raises JavaException ("java.lang.ClassNotFoundException: ..."); with it
  // off, the object is inert: its calls are recorded and return defaults.
  explicit JavaObject(std::string className);
  // A fresh handle on an object of the Java side.
  static JavaObject Wrap(std::shared_ptr<JavaInstance> instance);

  bool IsNull() const;
  explicit operator bool() const { return !IsNull(); }
  std::string className() const;

  // Instance call with the arguments converted to Values; R is void or one
  // of the result types of Value (see value.h).
  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) const;
  Value CallRaw(const std::string& method, Args args) const;

  // Ends the handle; later calls raise JavaException. Idempotent.
  void Release();
  bool released() const;

  // The Java-side object, or null (null reference, inert or released).
  std::shared_ptr<JavaInstance> instance() const;

  // Same Java object.
  friend bool operator==(const JavaObject& a, const JavaObject& b);

 private:
  struct Handle;
  std::shared_ptr<Handle> h_;
};

}  // namespace platform::java

#include "platform/java/value.h"
