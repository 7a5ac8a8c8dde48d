#include "platform/face/wrap_engine.h"

namespace platform::face {

using namespace platform::lua;

void WrapEngine(Registry& r) {
  WrapEngineObjects(r);
  WrapEngineMath(r);
  WrapEngineRuntime(r);
  WrapEngineAssets(r);
}

}  // namespace platform::face
