#include "platform/lua/registry.h"
#include "services/ad_tap_tap.h"
#include "services/wrap_services.h"

namespace App {

void WrapAdTapTap(platform::lua::Registry& r) {
  using T = Korvane::SDK::AdTapTap;
  r.cls<T>("Korvane.SDK.AdTapTap")
      .summary("The rewarded-video service: starts the ad runtime, keeps one loaded ad and reports its events.")
      .prop("Instance", &T::Instance)
      .method("Init", &T::Init)
      .method("Ready", &T::Ready)
      .method("SetEvents", &T::SetEvents)
      .method("Load", &T::Load)
      .method("Show", &T::Show);
}

}  // namespace App
