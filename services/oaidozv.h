#pragma once
// The device's advertising identifier, asked of the OAID library once per
// process and kept. Callbacks that wait for the answer run once it is in,
// in the order registered, on the thread on which the library answered;
// those registered afterwards run at once on the caller's thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/java_object.h"

namespace Korvane::SDK {

class OAIDozv {
 public:
  using Callback = std::function<void()>;

  // A missing callback is queued too and skipped. A failure of the Java call
  // reaches the caller, and the request then stays out.
  static void Init(Callback callback);
  // None before the library answered; "" after a failed retrieval.
  static std::optional<std::string> GetOaid();

  // Back to "not asked" (tests); a late answer to an older request is dropped.
  static void ResetForTests();

 private:
  class OAIDGetter;
  static platform::java::JavaObject GetContext();
  static void StartGetOaidIfNeeded();
  static void OnAnswer(uint64_t generation, std::string oaid, const std::string& logLine, bool warning);
  static void NotifyCallbacks(std::vector<Callback> callbacks);
};

}  // namespace Korvane::SDK
