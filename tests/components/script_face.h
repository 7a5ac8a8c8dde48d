#pragma once
// The engine's and the UI's script faces, which the component bindings
// build on.
#include "platform/lua/registry.h"
#include "platform/face/wrap_engine.h"
#include "platform/face/wrap_ui.h"

namespace components_test {

inline void WrapScriptFace(platform::lua::Registry& r) {
  platform::face::WrapEngine(r);
  platform::face::WrapUI(r);
}

}  // namespace components_test
