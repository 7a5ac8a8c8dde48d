#pragma once
// The scripts' reading of the advertising identifier.
#include <optional>
#include <string>

namespace Korvane::SDK {

class Oaid {
 public:
  // None before the OAID library answered; "" after a failed retrieval.
  static std::optional<std::string> GetOaid();
};

}  // namespace Korvane::SDK
