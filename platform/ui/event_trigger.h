#pragma once
// A component that takes all seventeen event kinds. Its handlers run the
// trigger entries stored for that kind; subclasses may replace any handler.
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_event.h"

namespace platform::ui {

using EventTriggerType = EventKind;

class EventTrigger : public engine::Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
 public:
  class TriggerEvent : public UIEvent<BaseEventData&> {};
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    TriggerEvent callback;
  };

  std::vector<Entry>& triggers() { return triggers_; }
  const std::vector<Entry>& triggers() const { return triggers_; }

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnDrop(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnCancel(BaseEventData& eventData) override;

 protected:
  // Runs every entry of the kind, in order.
  void Execute(EventTriggerType id, BaseEventData& eventData);

 private:
  std::vector<Entry> triggers_;
};

}  // namespace platform::ui
