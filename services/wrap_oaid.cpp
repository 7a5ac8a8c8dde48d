#include "platform/lua/registry.h"
#include "services/oaid.h"
#include "services/wrap_services.h"

namespace App {

void WrapOaid(platform::lua::Registry& r) {
  using T = Korvane::SDK::Oaid;
  r.cls<T>("Korvane.SDK.Oaid")
      .summary("Reads the device's advertising identifier (OAID) once it is known.")
      .ctor<>()
      .staticMethod("GetOaid", &T::GetOaid);
}

}  // namespace App
