#include "platform/face/wrap_ui.h"

namespace platform::face {

using namespace platform::lua;

void WrapUI(Registry& r) {
  WrapUIObjects(r);
  WrapUIEvents(r);
  WrapUIScroll(r);
}

}  // namespace platform::face
