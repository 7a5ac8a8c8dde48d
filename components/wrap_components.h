#pragma once
// Script bindings of the scene components and UI widgets. They build on the
// engine's script face (platform::lua::WrapEngine) in the same registry.
namespace platform::lua {
class Registry;
}

namespace App {

void WrapLuaCallbackBehaviour(platform::lua::Registry& r);
void WrapEventTriggerListener(platform::lua::Registry& r);
void WrapBlankNode(platform::lua::Registry& r);
// The engine UI classes the bindings above derive from or hand to scripts
// (UIBehaviour, Graphic, EventTrigger and the event data), as bare classes
// under OstrelEngine.UI until the UI has a script face of its own.
void WrapUIBases(platform::lua::Registry& r);

// All of the above.
void WrapComponents(platform::lua::Registry& r);

}  // namespace App
