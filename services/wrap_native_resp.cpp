#include "platform/lua/registry.h"
#include "services/native_resp.h"
#include "services/wrap_services.h"

namespace App {

void WrapNativeResp(platform::lua::Registry& r) {
  using T = NativeResp;
  r.cls<T>("App.NativeResp")
      .summary("Results of native calls handed in from outside (logins, shares, payments, verification) as events.")
      .base<platform::engine::Behaviour>()
      .ctor<>()
      .component()
      .prop("Instance", &T::Instance, &T::SetInstance)
      .event("wxlogin", &T::wxlogin)
      .event("aliauth", &T::aliauth)
      .event("wxshare", &T::wxshare)
      .event("wxpay", &T::wxpay)
      .event("wxmini", &T::wxmini)
      .event("mobsubpolicy", &T::mobsubpolicy)
      .event("mobpreverify", &T::mobpreverify)
      .event("mobverifyresult", &T::mobverifyresult)
      .event("mobverifyotherway", &T::mobverifyotherway)
      .event("mobverifypagecall", &T::mobverifypagecall)
      .method("AliAuth", &T::AliAuth)
      .method("WxLogin", &T::WxLogin)
      .method("WxShare", &T::WxShare)
      .method("Wxpay", &T::Wxpay)
      .method("WxMini", &T::WxMini)
      .method("MobSubPolicy", &T::MobSubPolicy)
      .method("MobPreVerify", &T::MobPreVerify)
      .method("MobVerifyResult", &T::MobVerifyResult)
      .method("MobVerifyPageCall", &T::MobVerifyPageCall)
      .method("MobOtherWay", &T::MobOtherWay)
      .method("RemoveFunc", &T::RemoveFunc);
}

}  // namespace App
