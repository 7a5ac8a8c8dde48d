#include "platform/lua/registry.h"
#include "services/account.h"
#include "services/wrap_services.h"

namespace App {

void WrapAccount(platform::lua::Registry& r) {
  using T = Korvane::SDK::Account;
  r.cls<T>("Korvane.SDK.Account")
      .summary("Store account login and logout by kind (\"taptap\"), and the compliance callback.")
      .ctor<>()
      .prop("Instance", &T::Instance)
      .method("Login", &T::Login)
      .method("Logout", &T::Logout)
      .method("SetOnLogout", &T::SetOnLogout)
      .method("SetOnSwitch", &T::SetOnSwitch)
      .method("SetOnCompliance", &T::SetOnCompliance);
}

}  // namespace App
