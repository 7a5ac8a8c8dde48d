#include <memory>

#include "platform/engine/object.h"
#include "platform/lua/registry.h"
#include "shell/engine_object_extension.h"
#include "shell/wrap_game.h"

namespace App {

void WrapOstrelEngineObjectExtention(platform::lua::Registry& r) {
  using platform::engine::Object;
  r.cls<OstrelEngineObjectExtention>("App.OstrelEngineObjectExtention")
      .summary("The null test of engine objects, which also holds for destroyed ones.")
      .staticMethod("IsNull", &OstrelEngineObjectExtention::IsNull);
  // Also a method of every engine object, destroyed ones included.
  r.cls<Object>("OstrelEngine.Object")
      .method("IsNull", [](const std::shared_ptr<Object>& o) { return OstrelEngineObjectExtention::IsNull(o); })
      .allowDestroyed();
}

}  // namespace App
