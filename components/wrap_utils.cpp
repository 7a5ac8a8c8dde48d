/*
 * Binds the static scene helpers for scripts. Most are bound by pointer, but the two that take
 * arrays go through lambdas with an optional vector, which keeps a nil apart from an empty table.
 * They treat that nil differently: RaycastHitArray2List throws, while AsyncPath does nothing.
 */
#include <optional>
#include <string>

#include "components/bezier_path_behaviour.h"
#include "components/utils.h"
#include "components/wrap_components.h"
#include "platform/lua/registry.h"

namespace App {

void WrapUtils(platform::lua::Registry& r) {
  using T = Utils;
  // Scripts call these functions by the strings given, findChilden included, so a changed spelling
  // here breaks its callers.
  r.cls<T>("App.Utils")
      .summary("Scene functions for scripts: sounds, effects and attaching objects.")
      .ctor<>()
      .staticMethod("PlaySound", &T::PlaySound)
      .staticMethod("PlayEffect", &T::PlayEffect)
      .staticMethod("AttachObject", &T::AttachObject)
      .staticMethod("DestroyChildren", &T::DestroyChildren)
      .staticMethod("CreateRoadFlag", &T::CreateRoadFlag)
      .staticMethod("findChilden", &T::findChilden)
      .staticMethod("IsClickUI", &T::IsClickUI)
      // nil is no empty list here: it is the missing array.
      .staticMethod("RaycastHitArray2List",
                    [](const std::optional<std::vector<platform::engine::RaycastHit>>& arr) {
                      // An array with zero elements is present and goes on to the conversion; only
                      // a missing one throws.
                      if (!arr) throw NullReferenceError("RaycastHitArray2List array");
                      return T::RaycastHitArray2List(*arr);
                    })
      .staticMethod("GetNetState", &T::GetNetState)
      // A missing list ends the build like a failed one: nothing comes.
      .staticMethod("AsyncPath",
                    [](const std::shared_ptr<BezierPathBehaviour>& creator,
                       const std::optional<std::vector<platform::engine::Vector3>>& list) {
                      // A nil list returns without an error and without touching creator, whereas
                      // an empty list still reaches AsyncPath.
                      if (list) T::AsyncPath(creator, *list);
                    })
      .staticMethod("CreateBrightMaterial", &T::CreateBrightMaterial)
      .staticMethod("AddMeshRenderMaterial", &T::AddMeshRenderMaterial)
      .staticMethod("DecMeshRenderMaterial", &T::DecMeshRenderMaterial)
      .staticMethod("ApplicationQuit", &T::ApplicationQuit);
}

}  // namespace App
