#include "host/startup_hooks.h"

#include "platform/engine/error.h"

namespace host {

std::vector<StartupHook> BeforeFirstSceneHooks() {
  // The ad runtime's start-up hook joins this list with the runtime.
  return {};
}

void RunBeforeFirstSceneHooks() {
  for (auto& hook : BeforeFirstSceneHooks()) platform::engine::Guarded(hook);
}

}  // namespace host
