#include "mediation/talvoren_platform_bridge.h"

namespace Talvoren::Mediation {

TalvorenPlatformBridgePtr TalvorenPlatformBridgeFactory::instance;

TalvorenPlatformBridgePtr TalvorenPlatformBridgeFactory::Create() {
  // The Android bridge (mediation/android/) is the one made here once it is
  // part of the runtime; until then only an installed bridge exists.
  return instance;
}

void TalvorenPlatformBridgeFactory::InstallForTesting(TalvorenPlatformBridgePtr bridge) {
  instance = std::move(bridge);
}

}  // namespace Talvoren::Mediation
