/*
 * Builds the hook list anew at each call and runs it in list order, each hook under its own
 * Guarded call.
 */
#include "host/startup_hooks.h"

#include "mediation/startup_hook.h"
#include "platform/engine/error.h"

namespace host {

std::vector<StartupHook> BeforeFirstSceneHooks() {
  return {Talvoren::Mediation::TalvorenStartupHook()};
}

void RunBeforeFirstSceneHooks() {
  for (auto& hook : BeforeFirstSceneHooks()) platform::engine::Guarded(hook);
}

}  // namespace host
