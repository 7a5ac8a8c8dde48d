#include "platform/ui/event_data.h"

#include "platform/ui/event_system.h"
#include "platform/ui/input_module.h"
#include "platform/ui/raycaster.h"

namespace platform::ui {

bool RaycastResult::isValid() const { return !IsNull(module) && !IsNull(gameObject); }

BaseEventData::BaseEventData(std::shared_ptr<EventSystem> eventSystem) : event_system_(eventSystem) {}
BaseEventData::~BaseEventData() = default;

std::shared_ptr<BaseInputModule> BaseEventData::currentInputModule() const {
  auto es = eventSystem();
  return es ? es->currentInputModule() : nullptr;
}

std::shared_ptr<engine::GameObject> BaseEventData::selectedObject() const {
  auto es = eventSystem();
  return es ? es->currentSelectedGameObject() : nullptr;
}

void BaseEventData::set_selectedObject(std::shared_ptr<engine::GameObject> go) {
  if (auto es = eventSystem()) es->SetSelectedGameObject(std::move(go), this);
}

PointerEventData::PointerEventData(std::shared_ptr<EventSystem> eventSystem) : BaseEventData(std::move(eventSystem)) {}

void PointerEventData::set_pointerPress(std::shared_ptr<engine::GameObject> go) {
  if (pointer_press_ == go) return;
  last_press_ = std::move(pointer_press_);
  pointer_press_ = std::move(go);
}

bool PointerEventData::IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
bool PointerEventData::IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }

}  // namespace platform::ui
