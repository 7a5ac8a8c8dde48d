#pragma once
// The engine UI's face for scripts, under OstrelEngine.UI. It builds on the
// engine's face (WrapEngine) in the same registry.
#include "platform/lua/registry.h"

namespace platform::face {

using lua::Registry;

void WrapUI(Registry& r);

// Parts of WrapUI, one per file.
void WrapUIObjects(Registry& r);  // UIBehaviour, RectTransform, Canvas, raycasters, Graphic, Image
void WrapUIEvents(Registry& r);   // EventSystem, EventTrigger, event data, RaycastResult
void WrapUIScroll(Registry& r);   // ScrollRect, Scrollbar and their value-changed events

}  // namespace platform::face
