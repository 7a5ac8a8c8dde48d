#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/face/wrap_ui.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/raycaster.h"

namespace platform::face {

using namespace platform::lua;

namespace {

using engine::GameObject;
using ui::AxisEventData;
using ui::BaseEventData;
using ui::EventSystem;
using ui::PointerEventData;
using ui::RaycastResult;
using GameObjectPtr = std::shared_ptr<GameObject>;

}  // namespace

// Event data is handed to handlers by reference: a script that keeps it
// past the handler sees the module's later changes, as in the engine.
void WrapUIEvents(Registry& r) {
  r.cls<EventSystem>("OstrelEngine.UI.EventSystem")
      .summary("The UI's event system: the current selection and the input settings.")
      .base<ui::UIBehaviour>()
      .component()
      .prop("current", [] { return EventSystem::current(); },
            [](const std::shared_ptr<EventSystem>& s) { EventSystem::set_current(s); })
      .prop("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
      .prop("firstSelectedGameObject", &EventSystem::firstSelectedGameObject,
            &EventSystem::set_firstSelectedGameObject)
      .prop("sendNavigationEvents", &EventSystem::sendNavigationEvents, &EventSystem::set_sendNavigationEvents)
      .prop("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::set_pixelDragThreshold)
      .prop("alreadySelecting", &EventSystem::alreadySelecting)
      .method(
          "SetSelectedGameObject", [](EventSystem& es, GameObjectPtr go) { es.SetSelectedGameObject(std::move(go)); },
          [](EventSystem& es, GameObjectPtr go, BaseEventData* pointer) {
            es.SetSelectedGameObject(std::move(go), pointer);
          });

  // Only the class: its stored trigger entries are not open to scripts.
  r.cls<ui::EventTrigger>("OstrelEngine.UI.EventTrigger")
      .summary("Base of components that handle UI events.")
      .base<engine::Behaviour>();

  r.cls<RaycastResult>("OstrelEngine.UI.RaycastResult")
      .summary("One hit of a UI raycast.")
      .field("gameObject", &RaycastResult::gameObject)
      .field("module", &RaycastResult::module)
      .field("distance", &RaycastResult::distance)
      .field("index", &RaycastResult::index)
      .field("depth", &RaycastResult::depth)
      .field("sortingLayer", &RaycastResult::sortingLayer)
      .field("sortingOrder", &RaycastResult::sortingOrder)
      .field("worldPosition", &RaycastResult::worldPosition)
      .field("worldNormal", &RaycastResult::worldNormal)
      .field("screenPosition", &RaycastResult::screenPosition)
      .prop("isValid", &RaycastResult::isValid)
      .method("Clear", &RaycastResult::Clear);

  r.cls<BaseEventData>("OstrelEngine.UI.BaseEventData")
      .summary("Event data shared by every UI event.")
      .prop("used", &BaseEventData::used)
      .method("Use", &BaseEventData::Use)
      .method("Reset", &BaseEventData::Reset)
      .prop("eventSystem", &BaseEventData::eventSystem)
      .prop("selectedObject", &BaseEventData::selectedObject, &BaseEventData::set_selectedObject);

  r.cls<PointerEventData>("OstrelEngine.UI.PointerEventData")
      .summary("Event data of a pointer: position, press, drag and scroll.")
      .base<BaseEventData>()
      .field("pointerEnter", &PointerEventData::pointerEnter)
      .prop("pointerPress", &PointerEventData::pointerPress, &PointerEventData::set_pointerPress)
      .prop("lastPress", &PointerEventData::lastPress)
      .field("rawPointerPress", &PointerEventData::rawPointerPress)
      .field("pointerDrag", &PointerEventData::pointerDrag)
      .field("pointerCurrentRaycast", &PointerEventData::pointerCurrentRaycast)
      .field("pointerPressRaycast", &PointerEventData::pointerPressRaycast)
      .field("hovered", &PointerEventData::hovered)
      .field("eligibleForClick", &PointerEventData::eligibleForClick)
      .field("pointerId", &PointerEventData::pointerId)
      .field("position", &PointerEventData::position)
      .field("delta", &PointerEventData::delta)
      .field("pressPosition", &PointerEventData::pressPosition)
      .field("clickTime", &PointerEventData::clickTime)
      .field("clickCount", &PointerEventData::clickCount)
      .field("scrollDelta", &PointerEventData::scrollDelta)
      .field("useDragThreshold", &PointerEventData::useDragThreshold)
      .field("dragging", &PointerEventData::dragging)
      .field("button", &PointerEventData::button)
      .method("IsPointerMoving", &PointerEventData::IsPointerMoving)
      .method("IsScrolling", &PointerEventData::IsScrolling);
  r.enumeration<ui::InputButton>("OstrelEngine.UI.PointerEventData.InputButton")
      .summary("The pointer buttons.")
      .value("Left", ui::InputButton::Left)
      .value("Right", ui::InputButton::Right)
      .value("Middle", ui::InputButton::Middle);

  r.enumeration<ui::MoveDirection>("OstrelEngine.UI.MoveDirection")
      .summary("The directions of a navigation move.")
      .value("Left", ui::MoveDirection::Left)
      .value("Up", ui::MoveDirection::Up)
      .value("Right", ui::MoveDirection::Right)
      .value("Down", ui::MoveDirection::Down)
      .value("None", ui::MoveDirection::None);
  r.cls<AxisEventData>("OstrelEngine.UI.AxisEventData")
      .summary("Event data of a navigation move.")
      .base<BaseEventData>()
      .field("moveVector", &AxisEventData::moveVector)
      .field("moveDir", &AxisEventData::moveDir);
}

}  // namespace platform::face
