/*
 * Holds one shared bridge, building the Android one lazily when the slot is empty.
 */
#include "mediation/talvoren_platform_bridge.h"

#include "mediation/android/android_talvoren_bridge.h"

namespace Talvoren::Mediation {

TalvorenPlatformBridgePtr TalvorenPlatformBridgeFactory::instance;

TalvorenPlatformBridgePtr TalvorenPlatformBridgeFactory::Create() {
  if (!instance) instance = std::make_shared<AndroidTalvorenBridge>();
  return instance;
}

void TalvorenPlatformBridgeFactory::InstallForTesting(TalvorenPlatformBridgePtr bridge) {
  // A null bridge empties the slot, so the next Create builds afresh.
  instance = std::move(bridge);
}

}  // namespace Talvoren::Mediation
