/*
 * Binds the vertical text effect for scripts, with spacing exposed as a data member, so no
 * accessor runs when it changes.
 */
#include "components/ui_virtical_text.h"
#include "components/wrap_components.h"
#include "platform/lua/registry.h"

namespace App {

void WrapUIVirticalText(platform::lua::Registry& r) {
  // Registered without a namespace prefix.
  r.cls<UIVirticalText>("UIVirticalText")
      .summary("A mesh effect that lays a UI text out in vertical columns.")
      .base<platform::ui::BaseMeshEffect>()
      .ctor<>()
      .component()
      .method("ModifyMesh", &UIVirticalText::ModifyMesh)
      .field("spacing", &UIVirticalText::spacing);
}

}  // namespace App
