/*
 * Declares the UI bindings in one registry: objects, events, then scrolling.
 */
#include "platform/lua/wrap_ui.h"

namespace platform::lua {

void WrapUI(Registry& r) {
  WrapUIObjects(r);
  WrapUIEvents(r);
  WrapUIScroll(r);
}

}  // namespace platform::lua
