#include "platform/lua/registry.h"
#include "services/ads.h"
#include "services/wrap_services.h"

namespace App {

void WrapAds(platform::lua::Registry& r) {
  using T = Korvane::SDK::Ads;
  r.cls<T>("Korvane.SDK.Ads")
      .summary("The rewarded video: ready check, load, show and one event callback (name, payload).")
      .ctor<>()
      .prop("Instance", &T::Instance)
      .method("Ready", &T::Ready)
      .method("SetEvents", &T::SetEvents)
      .method("Load", &T::Load)
      .method("Show", &T::Show)
      .method("Remove", &T::Remove);
}

}  // namespace App
