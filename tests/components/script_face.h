#pragma once
// The engine's and the UI's script faces, which the component bindings
// build on.
#include "platform/lua/registry.h"
#include "platform/lua/wrap_engine.h"
#include "platform/lua/wrap_ui.h"

namespace components_test {

inline void WrapScriptFace(platform::lua::Registry& r) {
  platform::lua::WrapEngine(r);
  platform::lua::WrapUI(r);
}

}  // namespace components_test
