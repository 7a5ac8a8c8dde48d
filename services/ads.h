#pragma once
// The scripts' door to the rewarded video: every member forwards to the
// rewarded-ad service. No state: every instance forwards to the same one.
#include <memory>

#include "services/ad_tap_tap.h"

namespace Korvane::SDK {

class Ads {
 public:
  using EventCallback = AdTapTap::EventCallback;

  // Made on the first read, safely from any thread; never replaced.
  static std::shared_ptr<Ads> Instance();

  bool Ready();
  // Replaces the service's event callback; none clears it.
  void SetEvents(EventCallback func);
  void Load();
  void Show();
  // Clears the event callback: later ad events reach nobody.
  void Remove();
};

}  // namespace Korvane::SDK
