#pragma once
// The scripts' door to the player's account: login and logout by kind, and
// the compliance callback. Only the kind "taptap" is served; every other
// kind is silently ignored. The object has no state: every instance forwards
// to the same store service.
#include <memory>
#include <optional>
#include <string>

#include "services/c_tap_tap.h"

namespace Korvane::SDK {

class Account {
 public:
  using LoginCallback = CTapTap::LoginCallback;
  using FlagCallback = CTapTap::FlagCallback;
  using ComplianceCallback = CTapTap::ComplianceCallback;

  // Made on the first read, safely from any thread; never replaced.
  static std::shared_ptr<Account> Instance();

  void Login(const std::optional<std::string>& kind, LoginCallback func);
  void Logout(const std::optional<std::string>& kind);
  // Accepted and dropped: nothing ever reports a logout or a switch.
  void SetOnLogout(FlagCallback func);
  void SetOnSwitch(FlagCallback func);
  // Replaces the store service's compliance callback; none clears it.
  void SetOnCompliance(ComplianceCallback func);
};

}  // namespace Korvane::SDK
