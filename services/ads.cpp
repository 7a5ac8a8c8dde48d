/*
 * Passes each script call to the AdTapTap instance current at that moment, so a reset of that
 * service takes effect on the next call.
 */
#include "services/ads.h"

namespace Korvane::SDK {

std::shared_ptr<Ads> Ads::Instance() {
  // Never deleted, so it stays usable during static destruction.
  static const auto* instance = new std::shared_ptr<Ads>(std::make_shared<Ads>());
  return *instance;
}

bool Ads::Ready() { return AdTapTap::Instance()->Ready(); }
void Ads::SetEvents(EventCallback func) { AdTapTap::Instance()->SetEvents(std::move(func)); }
void Ads::Load() { AdTapTap::Instance()->Load(); }
void Ads::Show() { AdTapTap::Instance()->Show(); }
void Ads::Remove() { AdTapTap::Instance()->SetEvents({}); }

}  // namespace Korvane::SDK
