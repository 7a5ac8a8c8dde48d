#pragma once
#include <stdexcept>
#include <string>

namespace platform::java {

// A Java-side failure seen from C++. The message starts with the Java
// exception's class, e.g. "java.lang.ClassNotFoundException: com.x.Y".
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform::java
