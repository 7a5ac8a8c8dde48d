#pragma once
// The Android side of the app's WeChat, Alipay and Mob glue: it sends their
// results as engine messages to the object that carries the result
// component, at the times the simulation file gives (seconds of the
// player's clock since start), from its own thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/library_thread.h"
#include "platform/java/simulation.h"

namespace platform::java {

struct NativeResultsSettings {
  struct Result {
    double at = 0;
    std::string method;  // a one-text entry point, e.g. "WxLogin"
    std::string text;
  };
  std::string object = "NativeResp";
  std::vector<Result> results;

  // Section "nativeResults" (none: nothing is sent); raises SimulationError.
  static NativeResultsSettings FromSection(const SimValue* section);
};

// Schedules every result, its time counted from the clock now; they are
// sent while the returned thread lives.
std::unique_ptr<engine::LibraryThread> StartNativeResults(const NativeResultsSettings& settings);

}  // namespace platform::java
