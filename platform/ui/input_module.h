#pragma once
// Input modules turn input into UI events. The standard module here takes
// injected actions (from tests or the host's input script), queues them and
// processes them in its next Update: pointer enter/exit, press, potential
// drag, begin drag past the drag threshold, drag, release, click, drop, end
// drag, scroll, and navigation (update-selected each frame, move, submit,
// cancel) for the selected object.
//
// Errors thrown by handlers are reported through the engine's error
// reporting; processing goes on with the next event.
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "platform/engine/error.h"
#include "platform/ui/event_data.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/input_action.h"
#include "platform/ui/ui_behaviour.h"

namespace platform::ui {

class EventSystem;
class InputModule;

class BaseInputModule : public UIBehaviour {
 public:
  // The event system on this object, else the current one.
  std::shared_ptr<EventSystem> eventSystem() const;
  virtual void Process() = 0;

 protected:
  static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
  static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
  static std::shared_ptr<engine::GameObject> FindCommonRoot(const std::shared_ptr<engine::GameObject>& a,
                                                            const std::shared_ptr<engine::GameObject>& b);
  // Exit for the objects left, enter for the ones entered, up to the
  // common ancestor.
  void HandlePointerExitAndEnter(PointerEventData& data, const std::shared_ptr<engine::GameObject>& newEnterTarget);

  BaseEventData& GetBaseEventData();
  AxisEventData& GetAxisEventData(float x, float y, float moveDeadZone);

  // Execute / ExecuteHierarchy; the handlers' errors are logged by Execute.
  template <class H>
  bool Send(const std::shared_ptr<engine::GameObject>& target, BaseEventData& data, const EventFunction<H>& f) {
    bool handled = ExecuteEvents::CanHandleEvent<H>(target);
    ExecuteEvents::Execute(target, data, f);
    return handled;
  }
  template <class H>
  std::shared_ptr<engine::GameObject> SendHierarchy(const std::shared_ptr<engine::GameObject>& root,
                                                    BaseEventData& data, const EventFunction<H>& f) {
    auto target = ExecuteEvents::GetEventHandler<H>(root);
    if (target) Send(target, data, f);
    return target;
  }

  std::vector<RaycastResult> m_RaycastResultCache;

 private:
  std::shared_ptr<BaseEventData> base_event_data_;
  std::shared_ptr<AxisEventData> axis_event_data_;
};

// Feeds actions to the module at the start of each of its updates (the
// host's input script).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Poll(InputModule& module) = 0;
};

class InputModule : public BaseInputModule {
 public:
  // Queued; processed in order in the next Update.
  void Inject(InputAction action);
  size_t pendingCount() const { return queue_.size(); }

  // One source for every module (normally the host's input script); none
  // to remove it.
  static void SetInputSource(std::shared_ptr<InputSource> source);
  static std::shared_ptr<InputSource> inputSource();

  // Presses within this many seconds of unscaled time on the same object
  // count up clickCount.
  float doubleClickTime() const { return double_click_time_; }
  void set_doubleClickTime(float seconds) { double_click_time_ = seconds; }

  // The pointer data of a button (its state after the last action).
  PointerEventData& GetPointerData(InputButton button);
  engine::Vector2 pointerPosition() const { return position_; }

  void Update() override;
  void Process() override;
  void OnDisable() override;

 private:
  void ProcessAction(const InputAction& action, bool navigationAllowed);
  // Mirrors the pointer into the engine's input state: the mouse position
  // and buttons, and on mobile platforms the left button as touch 0.
  void SyncEngineInput(bool began) const;
  void MovePointer(engine::Vector2 to);
  void Raycast();
  void ProcessMove(PointerEventData& data);
  void ProcessPress(PointerEventData& data);
  void ProcessRelease(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void ProcessScroll(engine::Vector2 delta);
  void SendToSelected(const InputAction& action);
  void DeselectIfSelectionChanged(const std::shared_ptr<engine::GameObject>& currentOverGo, BaseEventData& data);
  static bool ShouldStartDrag(engine::Vector2 pressPos, engine::Vector2 currentPos, float threshold,
                              bool useDragThreshold);

  std::deque<InputAction> queue_;
  std::array<std::shared_ptr<PointerEventData>, 3> pointers_;
  std::array<bool, 3> pressed_{};
  engine::Vector2 position_{};
  float double_click_time_ = 0.3f;
};

}  // namespace platform::ui
