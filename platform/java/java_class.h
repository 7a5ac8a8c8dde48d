#pragma once
// Handle on a Java class, looked up by its full name. Copies share one
// handle; Release() (or the last copy going away) ends it.
#include <memory>
#include <string>

#include "platform/java/value.h"

namespace platform::java {

class JavaClass {
 public:
  // No class.
  JavaClass() = default;
  // Looks the class up. With the interop on, a class that is not registered
  // raises JavaException ("java.lang.ClassNotFoundException: " + name); with
  // it off, the lookup is recorded and the handle answers with defaults.
  explicit JavaClass(std::string className);

  bool IsNull() const { return !h_; }
  const std::string& name() const;

  // Static call; R is void or a result type of Value (value.h).
  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    return detail::Convert<R>(CallStaticRaw(method, detail::MakeArgs(std::forward<A>(args)...)));
  }
  Value CallStaticRaw(const std::string& method, Args args) const;

  template <class R>
  R GetStatic(const std::string& field) const {
    return detail::FromValue<R>(GetStaticRaw(field));
  }
  Value GetStaticRaw(const std::string& field) const;

  // Ends the handle for every copy; later calls raise JavaException.
  // Idempotent.
  void Release();
  bool released() const;

 private:
  struct Handle;
  std::shared_ptr<Handle> h_;
};

}  // namespace platform::java
