#include "platform/lua/registry.h"
#include "services/wrapper.h"
#include "services/wrap_services.h"

namespace App {

void WrapWrapper(platform::lua::Registry& r) {
  using T = Korvane::SDK::Wrapper;
  r.cls<T>("Korvane.SDK.Wrapper")
      .summary("Starts the platform services and forwards charge and event reports to the store service.")
      .ctor<>()
      .staticMethod("Launch", &T::Launch)
      .staticMethod("Init", &T::Init)
      .staticMethod("CheckWord", &T::CheckWord)
      .staticMethod("ReportCharge", &T::ReportCharge)
      .staticMethod("ReportEvent", &T::ReportEvent);
}

}  // namespace App
