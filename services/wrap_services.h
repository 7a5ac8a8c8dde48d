#pragma once
// Script bindings of the platform services. They build on the engine's
// script face (platform::face::WrapEngine) in the same registry.
namespace platform::lua {
class Registry;
}

namespace App {

void WrapAndroidKorvaneUtils(platform::lua::Registry& r);
void WrapNativeResp(platform::lua::Registry& r);
void WrapOAIDozv(platform::lua::Registry& r);
void WrapCTapTap(platform::lua::Registry& r);
void WrapWrapper(platform::lua::Registry& r);
void WrapAccount(platform::lua::Registry& r);
void WrapPay(platform::lua::Registry& r);
void WrapAds(platform::lua::Registry& r);
void WrapOaid(platform::lua::Registry& r);
void WrapAdTapTap(platform::lua::Registry& r);

// All of the above.
void WrapServices(platform::lua::Registry& r);

}  // namespace App
