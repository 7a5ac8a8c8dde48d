#include "components/bezier_path_behaviour.h"
#include "components/wrap_components.h"
#include "platform/lua/registry.h"

namespace App {

void WrapBezierPathBehaviour(platform::lua::Registry& r) {
  r.cls<BezierPathBehaviour>("App.BezierPathBehaviour").base<platform::engine::Behaviour>().component();
}

}  // namespace App
