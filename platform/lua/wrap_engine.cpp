/*
 * Declares the engine's script bindings in one registry, part by part.
 */
#include "platform/lua/wrap_engine.h"

namespace platform::lua {

void WrapEngine(Registry& r) {
  WrapEngineObjects(r);
  WrapEngineMath(r);
  WrapEngineRuntime(r);
}

}  // namespace platform::lua
