#include "services/wrap_services.h"

namespace App {

void WrapServices(platform::lua::Registry& r) {
  WrapAndroidKorvaneUtils(r);
  WrapNativeResp(r);
  WrapOAIDozv(r);
  WrapCTapTap(r);
  WrapWrapper(r);
  WrapAccount(r);
  WrapPay(r);
  WrapAds(r);
  WrapOaid(r);
  WrapAdTapTap(r);
}

}  // namespace App
