/*
 * Installs the script faces of all engine areas into one registry, one area after another.
 */
#include "platform/face/wrap_engine.h"

namespace platform::face {

using namespace platform::lua;

void WrapEngine(Registry& r) {
  WrapEngineObjects(r);
  WrapEngineMath(r);
  WrapEngineRuntime(r);
  WrapEngineAssets(r);
  WrapEngineMedia(r);
  WrapEngineAnimation(r);
  WrapEngineInput(r);
  WrapEngineSkeleton(r);
}

}  // namespace platform::face
