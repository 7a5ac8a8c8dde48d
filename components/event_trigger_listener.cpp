/*
 * Turns UI callbacks into one script event and relays pointer and drag events to other objects.
 * Pointer and drag callbacks go through HandlePointer, which notifies the scripts first and then
 * lets PassEvent walk the raycast hits below and serve the remembered scroll view. The scroll view
 * is looked up when a drag begins and forgotten once the end of the drag has been passed on.
 * Script handlers can destroy objects at any of these steps, so liveness is tested again after
 * they run.
 */
#include "components/event_trigger_listener.h"

#include "components/scroll_view_kinds.h"
#include "platform/engine/destroy.h"
#include "platform/ui/event_system.h"

namespace App {

using platform::engine::GameObject;
using platform::engine::IsNull;
using platform::ui::AxisEventData;
using platform::ui::BaseEventData;
using platform::ui::EventKind;
using platform::ui::PointerEventData;
namespace ExecuteEvents = platform::ui::ExecuteEvents;

const std::string& EventTriggerListener::EventName(EventKind kind) {
  // The kind's numeric value is the index, so the names must stay in the enum's order; a value
  // beyond the table makes at() throw std::out_of_range.
  static const std::array<std::string, platform::ui::kEventKindCount> kNames = {
      "OnPointerEnter", "onPointerExit", "onPointerDown",    "onPointerUp", "onPointerClick", "onInitializePotentialDrag",
      "onBeginDrag",    "onDrag",        "onEndDrag",        "onDrop",      "onScroll",       "onUpdateSelected",
      "onSelect",       "onDeselect",    "onMove",           "onSubmit",    "onCancel"};
  return kNames.at(static_cast<size_t>(kind));
}

// Rests on the enum's order: a kind inserted ahead of Scroll would count as passed on too.
bool EventTriggerListener::IsPassedOn(EventKind kind) { return static_cast<int>(kind) <= static_cast<int>(EventKind::Scroll); }

std::shared_ptr<EventTriggerListener> EventTriggerListener::GetListener(const std::shared_ptr<GameObject>& go) {
  if (IsNull(go)) return nullptr;
  if (auto l = go->GetComponent<EventTriggerListener>()) return l;
  return go->AddComponent<EventTriggerListener>();
}

bool EventTriggerListener::HasListener(const std::shared_ptr<GameObject>& go) {
  return !IsNull(go) && go->GetComponent<EventTriggerListener>() != nullptr;
}

bool EventTriggerListener::RemoveListener(const std::shared_ptr<GameObject>& go) {
  if (!HasListener(go)) return false;
  platform::engine::Destroy(go->GetComponent<EventTriggerListener>());
  return true;
}

void EventTriggerListener::Notify(EventKind kind, BaseEventData& eventData) {
  if (!onEvent.empty()) onEvent.Invoke(gameObject(), EventName(kind), eventData);
}

void EventTriggerListener::CheckScroll() {
  // The script handlers have just run for the same event and may have destroyed this component.
  if (destroyed()) return;
  auto t = transform();
  if (!t) return;
  for (auto p = t->parent(); p; p = p->parent()) {
    auto go = p->gameObject();
    if (IsNull(go)) return;
    if (CarriesScrollView(*go)) {
      scrollObject = go;
      return;
    }
  }
}

// Suppose the hits are this object, A with `through` set, B without it, and C. A and B receive the
// event, the walk ends at B, and C gets nothing from it. The scroll view step still follows,
// whichever way the walk ended.
template <class H>
void EventTriggerListener::PassEvent(PointerEventData& eventData, const platform::ui::EventFunction<H>& function) {
  if (!through || destroyed()) return;
  // Handlers run during the walk may destroy this listener or later hits:
  // hold on to both, test each hit for life and stop once we are dead.
  auto keep = shared_from_this();
  auto self = gameObject();
  // These pointers serve for comparison and are never dereferenced, so a hit destroyed during the
  // walk does no harm here.
  std::vector<const GameObject*> served;
  // Only the listener the pointer is really on walks the hits. A listener that receives the event
  // from this walk sees the same eventData, finds another object in it and does not start a walk
  // of its own.
  if (self && eventData.pointerCurrentRaycast.gameObject == self) {
    if (auto system = platform::ui::EventSystem::current()) {
      results.clear();
      system->RaycastAll(eventData, results);
      for (size_t i = 0; i < results.size(); ++i) {
        // Copied out of the list because OnDestroyed empties results, which can happen while
        // Execute is still using the object.
        auto go = results[i].gameObject;
        if (IsNull(go) || go == self) continue;
        if (auto other = go->GetComponent<EventTriggerListener>()) {
          ExecuteEvents::Execute(go, eventData, function);
          if (destroyed()) return;
          served.push_back(go.get());
          // Read after the handlers have run, so a script can open or close the way down during
          // the event itself.
          if (!other->through) break;
          continue;
        }
        // A hit without a listener is skipped unless it carries a scroll view, which ends the walk
        // and receives nothing from it.
        if (CarriesScrollView(*go)) break;
      }
    }
  }
  // A weak reference, so a remembered scroll view is not kept alive; when none is remembered or it
  // is gone, the event ends here.
  auto scroll = scrollObject.lock();
  if (IsNull(scroll)) return;
  // An object that is both a listener and the scroll view has had it already.
  for (auto* s : served)
    if (s == scroll.get()) return;
  ExecuteEvents::Execute(scroll, eventData, function);
}

template <class H>
void EventTriggerListener::HandlePointer(EventKind kind, PointerEventData& eventData,
                                         const platform::ui::EventFunction<H>& function) {
  Notify(kind, eventData);
  // The lookup comes before PassEvent so that the scroll view gets the begin event too; the reset
  // below comes after it so that it also gets the end event.
  if (kind == EventKind::BeginDrag) CheckScroll();
  PassEvent(eventData, function);
  if (kind == EventKind::EndDrag) scrollObject.reset();
}

void EventTriggerListener::OnPointerEnter(PointerEventData& d) {
  HandlePointer(EventKind::PointerEnter, d, ExecuteEvents::pointerEnterHandler);
}
void EventTriggerListener::OnPointerExit(PointerEventData& d) {
  HandlePointer(EventKind::PointerExit, d, ExecuteEvents::pointerExitHandler);
}
void EventTriggerListener::OnPointerDown(PointerEventData& d) {
  HandlePointer(EventKind::PointerDown, d, ExecuteEvents::pointerDownHandler);
}
void EventTriggerListener::OnPointerUp(PointerEventData& d) {
  HandlePointer(EventKind::PointerUp, d, ExecuteEvents::pointerUpHandler);
}
void EventTriggerListener::OnPointerClick(PointerEventData& d) {
  HandlePointer(EventKind::PointerClick, d, ExecuteEvents::pointerClickHandler);
}
void EventTriggerListener::OnInitializePotentialDrag(PointerEventData& d) {
  HandlePointer(EventKind::InitializePotentialDrag, d, ExecuteEvents::initializePotentialDragHandler);
}
void EventTriggerListener::OnBeginDrag(PointerEventData& d) {
  HandlePointer(EventKind::BeginDrag, d, ExecuteEvents::beginDragHandler);
}
void EventTriggerListener::OnDrag(PointerEventData& d) { HandlePointer(EventKind::Drag, d, ExecuteEvents::dragHandler); }
void EventTriggerListener::OnEndDrag(PointerEventData& d) {
  HandlePointer(EventKind::EndDrag, d, ExecuteEvents::endDragHandler);
}
void EventTriggerListener::OnDrop(PointerEventData& d) { HandlePointer(EventKind::Drop, d, ExecuteEvents::dropHandler); }
void EventTriggerListener::OnScroll(PointerEventData& d) {
  HandlePointer(EventKind::Scroll, d, ExecuteEvents::scrollHandler);
}
// The kinds from here to OnCancel stop at the scripts: no raycast is made and no scroll view is
// served.
void EventTriggerListener::OnUpdateSelected(BaseEventData& d) { Notify(EventKind::UpdateSelected, d); }
void EventTriggerListener::OnSelect(BaseEventData& d) { Notify(EventKind::Select, d); }
void EventTriggerListener::OnDeselect(BaseEventData& d) { Notify(EventKind::Deselect, d); }
void EventTriggerListener::OnMove(AxisEventData& d) { Notify(EventKind::Move, d); }
void EventTriggerListener::OnSubmit(BaseEventData& d) { Notify(EventKind::Submit, d); }
void EventTriggerListener::OnCancel(BaseEventData& d) { Notify(EventKind::Cancel, d); }

void EventTriggerListener::OnDestroyed() {
  // Dropping the handlers releases the script references they hold; clearing the hits likewise
  // lets go of the objects listed there.
  onEvent.Clear();
  results.clear();
  results.shrink_to_fit();
  scrollObject.reset();
  EventTrigger::OnDestroyed();
}

}  // namespace App
