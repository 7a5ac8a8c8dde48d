#pragma once
// The scripts' door to starting the platform services and to the store's
// reports. Init starts the store service, then asks for the OAID with one
// waiting action, made on the first Init and kept, that starts the
// rewarded-ad service once the OAID question is answered.
#include <optional>
#include <string>

#include "platform/lua/delegate.h"

namespace Korvane::SDK {

class Wrapper {
 public:
  // The word comes back unchanged (none stays none).
  using WordCallback = platform::lua::Delegate<void(bool ok, std::optional<std::string> word)>;

  static void Launch() {}
  static void Init();
  // Answers func(true, word) at once; a missing func is ignored.
  static void CheckWord(const std::optional<std::string>& word, WordCallback func);
  static void ReportCharge(const std::optional<std::string>& args);
  static void ReportEvent(const std::optional<std::string>& name, const std::optional<std::string>& properties);
};

}  // namespace Korvane::SDK
