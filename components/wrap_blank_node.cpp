#include "components/blank_node.h"
#include "components/wrap_components.h"
#include "platform/lua/registry.h"

namespace App {

void WrapBlankNode(platform::lua::Registry& r) {
  r.cls<BlankNode>("App.BlankNode").base<platform::ui::Graphic>().ctor<>().component();
}

}  // namespace App
