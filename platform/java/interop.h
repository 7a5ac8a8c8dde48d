#pragma once
// The Java interop switch and its record. With the interop on (the Android
// platform, or SetEnabled(true)), handles reach the registered Java side and
// an unregistered class fails as a missing Java class does. With it off,
// every operation does nothing, answers with the default value and is
// recorded, so desktop runs go past their Android calls.
#include <string>
#include <vector>

#include "platform/java/java_class.h"
#include "platform/java/java_exception.h"
#include "platform/java/java_object.h"
#include "platform/java/java_proxy.h"
#include "platform/java/java_registry.h"
#include "platform/java/value.h"

namespace platform::java {

struct RecordedCall {
  // "class" (lookup), "static", "field", "new", "call" (instance method),
  // "release" (a class or object handle ended).
  std::string kind;
  std::string className;
  std::string member;  // method or field; empty otherwise
  Args args;
};

class Interop {
 public:
  // The explicit switch when set, else Application::platform() == Android.
  static bool Enabled();
  static void SetEnabled(bool on);
  // Back to following the application's platform.
  static void FollowPlatform();

  // Calls made while off, oldest first. The record keeps the latest
  // kMaxRecorded calls so a long desktop run does not grow without end.
  static constexpr size_t kMaxRecorded = 4096;
  static std::vector<RecordedCall> RecordedCalls();
  static void ClearRecordedCalls();
  static void Record(RecordedCall call);
};

}  // namespace platform::java
