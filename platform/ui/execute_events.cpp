#include "platform/ui/execute_events.h"

namespace platform::ui {

std::string_view EventKindName(EventKind kind) {
  static constexpr std::array<std::string_view, kEventKindCount> kNames = {
      "PointerEnter", "PointerExit", "PointerDown", "PointerUp",      "PointerClick", "InitializePotentialDrag",
      "BeginDrag",    "Drag",        "EndDrag",     "Drop",           "Scroll",       "UpdateSelected",
      "Select",       "Deselect",    "Move",        "Submit",         "Cancel"};
  auto i = static_cast<size_t>(kind);
  return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

namespace ExecuteEvents {
namespace detail {

void InvokePointerEnter(IPointerEnterHandler& h, BaseEventData& d) {
  h.OnPointerEnter(ValidateEventData<PointerEventData>(d));
}
void InvokePointerExit(IPointerExitHandler& h, BaseEventData& d) {
  h.OnPointerExit(ValidateEventData<PointerEventData>(d));
}
void InvokePointerDown(IPointerDownHandler& h, BaseEventData& d) {
  h.OnPointerDown(ValidateEventData<PointerEventData>(d));
}
void InvokePointerUp(IPointerUpHandler& h, BaseEventData& d) { h.OnPointerUp(ValidateEventData<PointerEventData>(d)); }
void InvokePointerClick(IPointerClickHandler& h, BaseEventData& d) {
  h.OnPointerClick(ValidateEventData<PointerEventData>(d));
}
void InvokeInitializePotentialDrag(IInitializePotentialDragHandler& h, BaseEventData& d) {
  h.OnInitializePotentialDrag(ValidateEventData<PointerEventData>(d));
}
void InvokeBeginDrag(IBeginDragHandler& h, BaseEventData& d) { h.OnBeginDrag(ValidateEventData<PointerEventData>(d)); }
void InvokeDrag(IDragHandler& h, BaseEventData& d) { h.OnDrag(ValidateEventData<PointerEventData>(d)); }
void InvokeEndDrag(IEndDragHandler& h, BaseEventData& d) { h.OnEndDrag(ValidateEventData<PointerEventData>(d)); }
void InvokeDrop(IDropHandler& h, BaseEventData& d) { h.OnDrop(ValidateEventData<PointerEventData>(d)); }
void InvokeScroll(IScrollHandler& h, BaseEventData& d) { h.OnScroll(ValidateEventData<PointerEventData>(d)); }
void InvokeUpdateSelected(IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); }
void InvokeSelect(ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); }
void InvokeDeselect(IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); }
void InvokeMove(IMoveHandler& h, BaseEventData& d) { h.OnMove(ValidateEventData<AxisEventData>(d)); }
void InvokeSubmit(ISubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); }
void InvokeCancel(ICancelHandler& h, BaseEventData& d) { h.OnCancel(d); }

}  // namespace detail

bool Execute(const std::shared_ptr<engine::GameObject>& target, BaseEventData& eventData, EventKind kind) {
  return WithInvoker(kind, [&](const auto& f) { return Execute(target, eventData, f); });
}

std::shared_ptr<engine::GameObject> ExecuteHierarchy(const std::shared_ptr<engine::GameObject>& root,
                                                     BaseEventData& eventData, EventKind kind) {
  return WithInvoker(kind, [&](const auto& f) { return ExecuteHierarchy(root, eventData, f); });
}

std::shared_ptr<engine::GameObject> GetEventHandler(const std::shared_ptr<engine::GameObject>& root,
                                                    EventKind kind) {
  return WithInvoker(kind, [&](const auto& f) {
    using H = typename std::decay_t<decltype(f)>::Handler;
    return GetEventHandler<H>(root);
  });
}

bool CanHandleEvent(const std::shared_ptr<engine::GameObject>& go, EventKind kind) {
  return WithInvoker(kind, [&](const auto& f) {
    using H = typename std::decay_t<decltype(f)>::Handler;
    return CanHandleEvent<H>(go);
  });
}

}  // namespace ExecuteEvents
}  // namespace platform::ui
