#pragma once
// Shared by the interop's handles; not part of its interface.
#include <exception>
#include <string>
#include <utility>

#include "platform/java/java_exception.h"
#include "platform/java/value.h"

namespace platform::java::internal {

// Objects handed to the Java side get handles of their own, so the caller
// releasing its handle after the call leaves the Java side's reference
// intact (as a JNI global reference would). A released handle cannot be
// passed.
void PrepareArgs(Args& args);

// Results likewise get fresh handles: the caller may release them without
// touching what the Java side keeps.
Value PrepareResult(Value v);

// Runs a call into the Java side; C++ errors other than JavaException
// arrive as JavaException, the way Java would see them.
template <class F>
Value GuardJava(F&& f) {
  try {
    return PrepareResult(f());
  } catch (const JavaException&) {
    throw;
  } catch (const std::exception& e) {
    throw JavaException(std::string("java.lang.RuntimeException: ") + e.what());
  }
}

void CountHandle(const std::string& className, int delta);
// Object handles that reach a Java object, and proxies alive.
void CountObjectRef(int delta);
void CountProxy(int delta);

}  // namespace platform::java::internal
