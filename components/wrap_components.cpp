/*
 * Runs the binding functions of the components and widgets one after another on the same registry,
 * so that one call registers them all.
 */
#include "components/wrap_components.h"

namespace App {

void WrapComponents(platform::lua::Registry& r) {
  WrapLuaCallbackBehaviour(r);
  WrapEventTriggerListener(r);
  WrapBlankNode(r);
  WrapUtils(r);
  WrapModelAnimationBehaviour(r);
  WrapMyScrollRect(r);
  WrapBezierPathBehaviour(r);
  WrapBehaviourBase(r);
  WrapAniEvents(r);
  WrapSkeletonAnimUtil(r);
  WrapUIVirticalText(r);
}

}  // namespace App
