#pragma once
// Sending one kind of UI event to scene objects. Each kind has a typed
// invoker (ExecuteEvents::pointerDownHandler, ...) that calls the kind's
// handler method; invokers are plain values, so generic code can take one
// and hand it on (a listener passing an event through does exactly that).
//
// An error thrown by a handler is written to the engine log (exception
// level) and the dispatch goes on with the next handler, so one failing
// handler costs no other object or component its event.
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/error.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_handlers.h"

namespace platform::ui {

// Invoker of one event kind on a handler of interface H.
template <class H>
struct EventFunction {
  using Handler = H;
  EventKind kind;
  void (*invoke)(H& handler, BaseEventData& eventData);

  void operator()(H& handler, BaseEventData& eventData) const { invoke(handler, eventData); }
};

namespace ExecuteEvents {

// The data as the kind expects it; an event of the wrong data type is a
// programming error and throws std::invalid_argument.
template <class D>
D& ValidateEventData(BaseEventData& data) {
  auto* typed = dynamic_cast<D*>(&data);
  if (!typed) throw std::invalid_argument("Invalid type of event data for this event");
  return *typed;
}

namespace detail {
void InvokePointerEnter(IPointerEnterHandler& h, BaseEventData& d);
void InvokePointerExit(IPointerExitHandler& h, BaseEventData& d);
void InvokePointerDown(IPointerDownHandler& h, BaseEventData& d);
void InvokePointerUp(IPointerUpHandler& h, BaseEventData& d);
void InvokePointerClick(IPointerClickHandler& h, BaseEventData& d);
void InvokeInitializePotentialDrag(IInitializePotentialDragHandler& h, BaseEventData& d);
void InvokeBeginDrag(IBeginDragHandler& h, BaseEventData& d);
void InvokeDrag(IDragHandler& h, BaseEventData& d);
void InvokeEndDrag(IEndDragHandler& h, BaseEventData& d);
void InvokeDrop(IDropHandler& h, BaseEventData& d);
void InvokeScroll(IScrollHandler& h, BaseEventData& d);
void InvokeUpdateSelected(IUpdateSelectedHandler& h, BaseEventData& d);
void InvokeSelect(ISelectHandler& h, BaseEventData& d);
void InvokeDeselect(IDeselectHandler& h, BaseEventData& d);
void InvokeMove(IMoveHandler& h, BaseEventData& d);
void InvokeSubmit(ISubmitHandler& h, BaseEventData& d);
void InvokeCancel(ICancelHandler& h, BaseEventData& d);
}  // namespace detail

inline constexpr EventFunction<IPointerEnterHandler> pointerEnterHandler{EventKind::PointerEnter, &detail::InvokePointerEnter};
inline constexpr EventFunction<IPointerExitHandler> pointerExitHandler{EventKind::PointerExit, &detail::InvokePointerExit};
inline constexpr EventFunction<IPointerDownHandler> pointerDownHandler{EventKind::PointerDown, &detail::InvokePointerDown};
inline constexpr EventFunction<IPointerUpHandler> pointerUpHandler{EventKind::PointerUp, &detail::InvokePointerUp};
inline constexpr EventFunction<IPointerClickHandler> pointerClickHandler{EventKind::PointerClick, &detail::InvokePointerClick};
inline constexpr EventFunction<IInitializePotentialDragHandler> initializePotentialDragHandler{
    EventKind::InitializePotentialDrag, &detail::InvokeInitializePotentialDrag};
inline constexpr EventFunction<IBeginDragHandler> beginDragHandler{EventKind::BeginDrag, &detail::InvokeBeginDrag};
inline constexpr EventFunction<IDragHandler> dragHandler{EventKind::Drag, &detail::InvokeDrag};
inline constexpr EventFunction<IEndDragHandler> endDragHandler{EventKind::EndDrag, &detail::InvokeEndDrag};
inline constexpr EventFunction<IDropHandler> dropHandler{EventKind::Drop, &detail::InvokeDrop};
inline constexpr EventFunction<IScrollHandler> scrollHandler{EventKind::Scroll, &detail::InvokeScroll};
inline constexpr EventFunction<IUpdateSelectedHandler> updateSelectedHandler{EventKind::UpdateSelected,
                                                                             &detail::InvokeUpdateSelected};
inline constexpr EventFunction<ISelectHandler> selectHandler{EventKind::Select, &detail::InvokeSelect};
inline constexpr EventFunction<IDeselectHandler> deselectHandler{EventKind::Deselect, &detail::InvokeDeselect};
inline constexpr EventFunction<IMoveHandler> moveHandler{EventKind::Move, &detail::InvokeMove};
inline constexpr EventFunction<ISubmitHandler> submitHandler{EventKind::Submit, &detail::InvokeSubmit};
inline constexpr EventFunction<ICancelHandler> cancelHandler{EventKind::Cancel, &detail::InvokeCancel};

// Calls f with the invoker of `kind`.
template <class F>
decltype(auto) WithInvoker(EventKind kind, F&& f) {
  switch (kind) {
    case EventKind::PointerEnter: return f(pointerEnterHandler);
    case EventKind::PointerExit: return f(pointerExitHandler);
    case EventKind::PointerDown: return f(pointerDownHandler);
    case EventKind::PointerUp: return f(pointerUpHandler);
    case EventKind::PointerClick: return f(pointerClickHandler);
    case EventKind::InitializePotentialDrag: return f(initializePotentialDragHandler);
    case EventKind::BeginDrag: return f(beginDragHandler);
    case EventKind::Drag: return f(dragHandler);
    case EventKind::EndDrag: return f(endDragHandler);
    case EventKind::Drop: return f(dropHandler);
    case EventKind::Scroll: return f(scrollHandler);
    case EventKind::UpdateSelected: return f(updateSelectedHandler);
    case EventKind::Select: return f(selectHandler);
    case EventKind::Deselect: return f(deselectHandler);
    case EventKind::Move: return f(moveHandler);
    case EventKind::Submit: return f(submitHandler);
    case EventKind::Cancel: break;
  }
  return f(cancelHandler);
}

// A component takes events when it implements H and, if it is a behaviour,
// is active and enabled.
template <class H>
bool ShouldSendToComponent(const std::shared_ptr<engine::Component>& c) {
  if (IsNull(c) || !dynamic_cast<H*>(c.get())) return false;
  if (auto* b = dynamic_cast<engine::Behaviour*>(c.get())) return b->isActiveAndEnabled();
  return true;
}

template <class H>
std::vector<std::shared_ptr<engine::Component>> GetEventList(const std::shared_ptr<engine::GameObject>& go) {
  std::vector<std::shared_ptr<engine::Component>> out;
  if (IsNull(go)) return out;
  for (auto& c : go->components())
    if (ShouldSendToComponent<H>(c)) out.push_back(c);
  return out;
}

// Every component of `target` that takes the kind gets it, in component
// order; a handler's error is logged and the next handler still runs. True
// when there was at least one.
template <class H>
bool Execute(const std::shared_ptr<engine::GameObject>& target, BaseEventData& eventData,
             const EventFunction<H>& function) {
  auto handlers = GetEventList<H>(target);
  for (auto& c : handlers) {
    if (c->destroyed()) continue;  // destroyed at once by an earlier handler
    engine::Guarded([&] { function(dynamic_cast<H&>(*c), eventData); });
  }
  return !handlers.empty();
}

template <class H>
bool CanHandleEvent(const std::shared_ptr<engine::GameObject>& go) {
  if (IsNull(go)) return false;
  for (auto& c : go->components())
    if (ShouldSendToComponent<H>(c)) return true;
  return false;
}

// The first object from `root` upwards that takes the kind; null if none.
template <class H>
std::shared_ptr<engine::GameObject> GetEventHandler(const std::shared_ptr<engine::GameObject>& root) {
  if (IsNull(root)) return nullptr;
  for (auto t = root->transform(); !IsNull(t); t = t->parent()) {
    auto go = t->gameObject();
    if (CanHandleEvent<H>(go)) return go;
  }
  return nullptr;
}

// Sends to the first object from `root` upwards that takes the kind and
// returns it; null when none did.
template <class H>
std::shared_ptr<engine::GameObject> ExecuteHierarchy(const std::shared_ptr<engine::GameObject>& root,
                                                     BaseEventData& eventData, const EventFunction<H>& function) {
  if (IsNull(root)) return nullptr;
  std::vector<std::shared_ptr<engine::GameObject>> chain;
  for (auto t = root->transform(); !IsNull(t); t = t->parent()) chain.push_back(t->gameObject());
  for (auto& go : chain)
    if (Execute(go, eventData, function)) return go;
  return nullptr;
}

// The same, with the kind chosen at run time.
bool Execute(const std::shared_ptr<engine::GameObject>& target, BaseEventData& eventData, EventKind kind);
std::shared_ptr<engine::GameObject> ExecuteHierarchy(const std::shared_ptr<engine::GameObject>& root,
                                                     BaseEventData& eventData, EventKind kind);
std::shared_ptr<engine::GameObject> GetEventHandler(const std::shared_ptr<engine::GameObject>& root,
                                                    EventKind kind);
bool CanHandleEvent(const std::shared_ptr<engine::GameObject>& go, EventKind kind);

}  // namespace ExecuteEvents
}  // namespace platform::ui
