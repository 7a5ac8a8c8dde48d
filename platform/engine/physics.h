#pragma once
// What a physics raycast reports for one hit. There is no physics
// simulation; hits are values that scripts and tests hand around.
#include <memory>

#include "platform/engine/math.h"

namespace platform::engine {

class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  std::shared_ptr<Transform> transform;  // what was hit; may be none
};

}  // namespace platform::engine
