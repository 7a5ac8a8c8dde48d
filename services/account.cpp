/*
 * Passes account calls on to CTapTap; only login and logout depend on a kind.
 */
#include "services/account.h"

#include "services/facade_kind.h"

namespace Korvane::SDK {

std::shared_ptr<Account> Account::Instance() {
  // The pointer is never deleted, so the instance outlives static destruction at exit.
  static const auto* instance = new std::shared_ptr<Account>(std::make_shared<Account>());
  return *instance;
}

void Account::Login(const std::optional<std::string>& kind, LoginCallback func) {
  // For another kind, func is dropped without being called.
  if (IsKind(kind, kKindTapTap)) CTapTap::Instance()->Login(std::move(func));
}

void Account::Logout(const std::optional<std::string>& kind) {
  if (IsKind(kind, kKindTapTap)) CTapTap::Instance()->Logout();
}

void Account::SetOnLogout(FlagCallback func) { CTapTap::SetOnLogout(std::move(func)); }
void Account::SetOnSwitch(FlagCallback func) { CTapTap::SetOnSwitchAccount(std::move(func)); }
void Account::SetOnCompliance(ComplianceCallback func) { CTapTap::Instance()->SetOnCompliance(std::move(func)); }

}  // namespace Korvane::SDK
