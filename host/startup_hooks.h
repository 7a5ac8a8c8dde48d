#pragma once
// Start-up methods that run before the first scene is loaded, on the main
// thread, once the player exists: the engine runs them before any component
// of the first scene gets its creation callback.
#include <functional>
#include <vector>

namespace host {

using StartupHook = std::function<void()>;

// The hooks of this build, in the order they run.
std::vector<StartupHook> BeforeFirstSceneHooks();

// Runs every hook; an error escaping one is reported to the engine log and
// the next hook runs.
void RunBeforeFirstSceneHooks();

}  // namespace host
