#pragma once
// The component through which scripts receive the UI events of a scene
// object: one multicast event, onEvent(go, eventName, eventData), for all
// seventeen kinds. With `through` set, pointer and drag events also fall
// through to the listeners underneath (stopping at the first that does not
// let them through, or at a scroll view without a listener), and during a
// drag every passed-on event also reaches the nearest enclosing scroll view.
// The base trigger's stored entries are never run. Main thread only.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/lua/delegate.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/execute_events.h"

namespace App {

class EventTriggerListener : public platform::ui::EventTrigger {
 public:
  using BaseEventDelegate = platform::lua::Delegate<void(std::shared_ptr<platform::engine::GameObject> go,
                                                         const std::string& eventName,
                                                         platform::ui::BaseEventData& eventData)>;
  using BaseEventEvent = platform::lua::Event<std::shared_ptr<platform::engine::GameObject>, const std::string&,
                                              platform::ui::BaseEventData&>;

  // Script handlers: (the listener's object, the event name, the data).
  BaseEventEvent onEvent;
  // Pass pointer and drag events on to what lies underneath.
  bool through = false;

  // The name scripts receive for each kind: "OnPointerEnter" with a capital
  // O, the sixteen others with a lower-case o ("onPointerDown", ...).
  static const std::string& EventName(platform::ui::EventKind kind);
  // Whether a kind is passed on under `through`.
  static bool IsPassedOn(platform::ui::EventKind kind);

  // The object's listener, added when it has none; none for a missing or
  // destroyed object.
  static std::shared_ptr<EventTriggerListener> GetListener(const std::shared_ptr<platform::engine::GameObject>& go);
  static bool HasListener(const std::shared_ptr<platform::engine::GameObject>& go);
  // Deferred destruction of the object's listener; false when it has none.
  static bool RemoveListener(const std::shared_ptr<platform::engine::GameObject>& go);

  void OnPointerEnter(platform::ui::PointerEventData& eventData) override;
  void OnPointerExit(platform::ui::PointerEventData& eventData) override;
  void OnPointerDown(platform::ui::PointerEventData& eventData) override;
  void OnPointerUp(platform::ui::PointerEventData& eventData) override;
  void OnPointerClick(platform::ui::PointerEventData& eventData) override;
  void OnInitializePotentialDrag(platform::ui::PointerEventData& eventData) override;
  void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
  void OnDrag(platform::ui::PointerEventData& eventData) override;
  void OnEndDrag(platform::ui::PointerEventData& eventData) override;
  void OnDrop(platform::ui::PointerEventData& eventData) override;
  void OnScroll(platform::ui::PointerEventData& eventData) override;
  void OnUpdateSelected(platform::ui::BaseEventData& eventData) override;
  void OnSelect(platform::ui::BaseEventData& eventData) override;
  void OnDeselect(platform::ui::BaseEventData& eventData) override;
  void OnMove(platform::ui::AxisEventData& eventData) override;
  void OnSubmit(platform::ui::BaseEventData& eventData) override;
  void OnCancel(platform::ui::BaseEventData& eventData) override;

  // The scroll view remembered since the start of the current drag.
  std::shared_ptr<platform::engine::GameObject> scrollObjectInUse() const { return scrollObject.lock(); }

 protected:
  // Drops the handlers, the hit list and the remembered scroll view.
  void OnDestroyed() override;

 private:
  void Notify(platform::ui::EventKind kind, platform::ui::BaseEventData& eventData);
  // Remembers the nearest ancestor (not the object itself) that carries a
  // scroll view; leaves scrollObject as it is when there is none.
  void CheckScroll();
  template <class H>
  void PassEvent(platform::ui::PointerEventData& eventData, const platform::ui::EventFunction<H>& function);
  template <class H>
  void HandlePointer(platform::ui::EventKind kind, platform::ui::PointerEventData& eventData,
                     const platform::ui::EventFunction<H>& function);

  std::weak_ptr<platform::engine::GameObject> scrollObject;
  // Reused by every walk, emptied before each raycast.
  std::vector<platform::ui::RaycastResult> results;
};

}  // namespace App
