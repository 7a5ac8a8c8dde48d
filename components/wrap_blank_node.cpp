/*
 * Registers BlankNode with scripts as a UI Graphic component they can construct, adding no members
 * beyond those of its base.
 */
#include "components/blank_node.h"
#include "components/wrap_components.h"
#include "platform/lua/registry.h"

namespace App {

void WrapBlankNode(platform::lua::Registry& r) {
  r.cls<BlankNode>("App.BlankNode")
      .summary("An invisible UI graphic that only takes raycasts: a hit area that draws nothing.")
      .base<platform::ui::Graphic>().ctor<>().component();
}

}  // namespace App
