/*
 * Registers BezierPathBehaviour with scripts as a Behaviour component, binding no constructor,
 * method, field or event of its own.
 */
#include "components/bezier_path_behaviour.h"
#include "components/wrap_components.h"
#include "platform/lua/registry.h"

namespace App {

void WrapBezierPathBehaviour(platform::lua::Registry& r) {
  r.cls<BezierPathBehaviour>("App.BezierPathBehaviour")
      .summary("Scene component that holds a Bezier path created in the background.")
      .base<platform::engine::Behaviour>().component();
}

}  // namespace App
