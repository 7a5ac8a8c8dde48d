#pragma once
// Script bindings of the scene components and UI widgets. They build on the
// engine's and the UI's script faces (platform::face::WrapEngine and
// platform::face::WrapUI) in the same registry.
namespace platform::lua {
class Registry;
}

namespace App {

void WrapLuaCallbackBehaviour(platform::lua::Registry& r);
void WrapEventTriggerListener(platform::lua::Registry& r);
void WrapBlankNode(platform::lua::Registry& r);
void WrapUtils(platform::lua::Registry& r);
void WrapModelAnimationBehaviour(platform::lua::Registry& r);  // with OstrelAnimationEvent
void WrapMyScrollRect(platform::lua::Registry& r);
// The path component as a type only, so scripts can hand it to Utils.AsyncPath.
void WrapBezierPathBehaviour(platform::lua::Registry& r);
// BehaviourBase with the particle-stopped and trigger components.
void WrapBehaviourBase(platform::lua::Registry& r);
// AniEvents, AniEvents.Event, AniEventsLoader and LuaClass.
void WrapAniEvents(platform::lua::Registry& r);
void WrapSkeletonAnimUtil(platform::lua::Registry& r);
void WrapUIVirticalText(platform::lua::Registry& r);  // the global UIVirticalText

// All of the above.
void WrapComponents(platform::lua::Registry& r);

}  // namespace App
