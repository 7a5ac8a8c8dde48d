#include "platform/ui/event_trigger.h"

namespace platform::ui {

void EventTrigger::Execute(EventTriggerType id, BaseEventData& eventData) {
  // Entries may be added by a callback; index so none is invalidated.
  for (size_t i = 0; i < triggers_.size(); ++i)
    if (triggers_[i].eventID == id) {
      TriggerEvent callback = triggers_[i].callback;
      callback.Invoke(eventData);
    }
}

void EventTrigger::OnPointerEnter(PointerEventData& d) { Execute(EventTriggerType::PointerEnter, d); }
void EventTrigger::OnPointerExit(PointerEventData& d) { Execute(EventTriggerType::PointerExit, d); }
void EventTrigger::OnPointerDown(PointerEventData& d) { Execute(EventTriggerType::PointerDown, d); }
void EventTrigger::OnPointerUp(PointerEventData& d) { Execute(EventTriggerType::PointerUp, d); }
void EventTrigger::OnPointerClick(PointerEventData& d) { Execute(EventTriggerType::PointerClick, d); }
void EventTrigger::OnInitializePotentialDrag(PointerEventData& d) {
  Execute(EventTriggerType::InitializePotentialDrag, d);
}
void EventTrigger::OnBeginDrag(PointerEventData& d) { Execute(EventTriggerType::BeginDrag, d); }
void EventTrigger::OnDrag(PointerEventData& d) { Execute(EventTriggerType::Drag, d); }
void EventTrigger::OnEndDrag(PointerEventData& d) { Execute(EventTriggerType::EndDrag, d); }
void EventTrigger::OnDrop(PointerEventData& d) { Execute(EventTriggerType::Drop, d); }
void EventTrigger::OnScroll(PointerEventData& d) { Execute(EventTriggerType::Scroll, d); }
void EventTrigger::OnUpdateSelected(BaseEventData& d) { Execute(EventTriggerType::UpdateSelected, d); }
void EventTrigger::OnSelect(BaseEventData& d) { Execute(EventTriggerType::Select, d); }
void EventTrigger::OnDeselect(BaseEventData& d) { Execute(EventTriggerType::Deselect, d); }
void EventTrigger::OnMove(AxisEventData& d) { Execute(EventTriggerType::Move, d); }
void EventTrigger::OnSubmit(BaseEventData& d) { Execute(EventTriggerType::Submit, d); }
void EventTrigger::OnCancel(BaseEventData& d) { Execute(EventTriggerType::Cancel, d); }

}  // namespace platform::ui
