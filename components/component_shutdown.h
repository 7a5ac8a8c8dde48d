#pragma once
// Registers the components that hold script references with the shell's
// shutdown registry: every live EventTriggerListener, then every live
// LuaCallbackBehaviour (subclasses included), destroyed at once before the
// script environment is disposed. The host calls this once at start-up.
namespace App {

void RegisterComponentShutdown();

}  // namespace App
