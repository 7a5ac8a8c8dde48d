#include "platform/lua/registry.h"
#include "services/pay.h"
#include "services/wrap_services.h"

namespace App {

void WrapPay(platform::lua::Registry& r) {
  using T = Korvane::SDK::Pay;
  r.cls<T>("Korvane.SDK.Pay")
      .summary("Charges by kind (\"H5\" opens the link, \"taptap\" answers not available) and the store's payment "
               "limit check and submission.")
      .ctor<>()
      .prop("Instance", &T::Instance)
      .method("Charge", &T::Charge)
      .method("CheckPayLimit", &T::CheckPayLimit)
      .method("SubmitPay", &T::SubmitPay);
}

}  // namespace App
