#pragma once
// Script bindings of the scene components and UI widgets. They need the
// engine's script face in the same registry (the engine and UI base classes,
// GameObject and the UI event data).
namespace platform::lua {
class Registry;
}

namespace App {

void WrapLuaCallbackBehaviour(platform::lua::Registry& r);
void WrapEventTriggerListener(platform::lua::Registry& r);
void WrapBlankNode(platform::lua::Registry& r);

// All of the above.
void WrapComponents(platform::lua::Registry& r);

}  // namespace App
