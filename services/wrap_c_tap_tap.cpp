#include "platform/lua/registry.h"
#include "services/c_tap_tap.h"
#include "services/wrap_services.h"

namespace App {

void WrapCTapTap(platform::lua::Registry& r) {
  using T = Korvane::SDK::CTapTap;
  r.cls<T>("Korvane.SDK.CTapTap")
      .summary("The store-platform service: login, compliance, payment limits, charges and event reports.")
      .prop("Instance", &T::Instance)
      .method("Init", &T::Init)
      .method("Login", &T::Login)
      .method("Logout", &T::Logout)
      .method("SetOnCompliance", &T::SetOnCompliance)
      .staticMethod("SetOnLogout", &T::SetOnLogout)
      .staticMethod("SetOnSwitchAccount", &T::SetOnSwitchAccount)
      .method("CheckPaymentLimit", &T::CheckPaymentLimit)
      .method("SubmitPayment", &T::SubmitPayment)
      .method("ReportCharge", &T::ReportCharge)
      .method("ReportEvent", &T::ReportEvent);
}

}  // namespace App
