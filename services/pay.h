#pragma once
// The scripts' door to charging and the payment checks. A charge of kind
// "H5" opens its link outside the game; a "taptap" charge is answered at
// once as not available; any other kind is ignored. The checks go to the
// store service. No state: every instance forwards to the same services.
#include <memory>
#include <optional>
#include <string>

#include "services/c_tap_tap.h"

namespace Korvane::SDK {

class Pay {
 public:
  using ChargeCallback = CTapTap::LoginCallback;
  using FlagCallback = CTapTap::FlagCallback;

  // The answer to every "taptap" charge.
  static constexpr const char* kNotIntegratedPayload = R"({"status":"fail","code":-1,"message":"iap not integrated"})";

  // Made on the first read, safely from any thread; never replaced.
  static std::shared_ptr<Pay> Instance();

  void Charge(const std::optional<std::string>& kind, const std::optional<std::string>& args, ChargeCallback func);
  void CheckPayLimit(const std::optional<std::string>& args, FlagCallback func);
  void SubmitPay(const std::optional<std::string>& args, FlagCallback func);
};

}  // namespace Korvane::SDK
