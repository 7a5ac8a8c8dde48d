#pragma once
// The ad runtime's start-up hook, for the engine's before-first-scene list:
// it captures the main thread and its synchronisation context, makes the
// runtime's bridge and its hidden pump object. It does not start the ad
// library.
#include <functional>

namespace Talvoren::Mediation {

std::function<void()> TalvorenStartupHook();

}  // namespace Talvoren::Mediation
