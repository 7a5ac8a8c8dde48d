#pragma once
// The event system: the selected object, the raycast over every active
// raycaster, and the input module that turns input into events.
#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/ui/event_data.h"
#include "platform/ui/ui_behaviour.h"

namespace platform::ui {

class BaseInputModule;

class EventSystem : public UIBehaviour {
 public:
  // The first enabled event system; none when there is none.
  static std::shared_ptr<EventSystem> current();
  static void set_current(const std::shared_ptr<EventSystem>& system);

  std::shared_ptr<engine::GameObject> currentSelectedGameObject() const;
  std::shared_ptr<engine::GameObject> firstSelectedGameObject() const { return first_selected_; }
  void set_firstSelectedGameObject(std::shared_ptr<engine::GameObject> go) { first_selected_ = std::move(go); }
  bool sendNavigationEvents() const { return send_navigation_events_; }
  void set_sendNavigationEvents(bool on) { send_navigation_events_ = on; }
  // Pointer travel, in pixels, before a press becomes a drag.
  int pixelDragThreshold() const { return pixel_drag_threshold_; }
  void set_pixelDragThreshold(int pixels) { pixel_drag_threshold_ = pixels; }

  // The first active input module on this object.
  std::shared_ptr<BaseInputModule> currentInputModule() const;

  bool alreadySelecting() const { return selecting_; }
  // Deselects the old object and selects `go`, sending deselect and select
  // events with `pointer` (a fresh base event when null). Selecting from
  // inside a select or deselect handler is refused with an error.
  void SetSelectedGameObject(std::shared_ptr<engine::GameObject> go, BaseEventData* pointer = nullptr);

  // Every active raycaster's hits at eventData.position, front-most first.
  void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults);
  // Order of two hits: true when `a` is in front of `b`.
  static bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  std::vector<std::shared_ptr<BaseRaycaster>> raycasters_;  // reused by RaycastAll
  std::shared_ptr<engine::GameObject> current_selected_;
  std::shared_ptr<engine::GameObject> first_selected_;
  bool send_navigation_events_ = true;
  int pixel_drag_threshold_ = 10;
  bool selecting_ = false;
};

}  // namespace platform::ui
