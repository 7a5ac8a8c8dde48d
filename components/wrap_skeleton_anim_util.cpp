/*
 * Binds the skeletal-animation helpers for scripts as functions of the class, so calling them
 * takes no instance. The notification hooks come in add and remove pairs for start, end, complete
 * and event.
 */
#include "components/skeleton_anim_util.h"
#include "components/wrap_components.h"
#include "platform/lua/registry.h"

namespace App {

void WrapSkeletonAnimUtil(platform::lua::Registry& r) {
  using S = SkeletonAnimUtil;
  // Declared without base() or component(), unlike the scroll view and the behaviours, since this
  // is a holder of static functions and not a scene component.
  r.cls<S>("App.SkeletonAnimUtil")
      .summary("Skeletal-animation functions for scripts: animations on tracks, time scale and notifications.")
      .ctor<>()
      .staticMethod("SetAnimation", &S::SetAnimation)
      .staticMethod("SetTimeScale", &S::SetTimeScale)
      .staticMethod("ClearAnimation", &S::ClearAnimation)
      .staticMethod("HasSkeletonData", &S::HasSkeletonData)
      .staticMethod("GetSkeletonSize", &S::GetSkeletonSize)
      .staticMethod("AddOnStart", &S::AddOnStart)
      .staticMethod("RemoveOnStart", &S::RemoveOnStart)
      .staticMethod("AddOnEnd", &S::AddOnEnd)
      .staticMethod("RemoveOnEnd", &S::RemoveOnEnd)
      .staticMethod("AddOnComplete", &S::AddOnComplete)
      .staticMethod("RemoveOnComplete", &S::RemoveOnComplete)
      .staticMethod("AddOnEvent", &S::AddOnEvent)
      .staticMethod("RemoveOnEvent", &S::RemoveOnEvent);
}

}  // namespace App
