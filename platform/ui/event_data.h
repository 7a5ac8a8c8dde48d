#pragma once
// What the event system hands to handlers: the base data, pointer data with
// its raycast hits, and axis data for navigation.
#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace platform::ui {

class BaseRaycaster;
class BaseInputModule;
class EventSystem;

// One hit of a raycast. Results are compared by module, canvas sorting,
// depth, distance and index (EventSystem::RaycastComparer).
struct RaycastResult {
  std::shared_ptr<engine::GameObject> gameObject;
  std::shared_ptr<BaseRaycaster> module;
  float distance = 0;
  int index = 0;          // position in its module's result list
  int depth = 0;          // draw order inside the canvas; larger is in front
  int sortingLayer = 0;
  int sortingOrder = 0;
  engine::Vector3 worldPosition{};
  engine::Vector3 worldNormal{};
  engine::Vector2 screenPosition{};

  bool isValid() const;
  void Clear() { *this = RaycastResult{}; }
};

class BaseEventData : public std::enable_shared_from_this<BaseEventData> {
 public:
  explicit BaseEventData(std::shared_ptr<EventSystem> eventSystem = nullptr);
  virtual ~BaseEventData();

  bool used() const { return used_; }
  void Use() { used_ = true; }
  virtual void Reset() { used_ = false; }

  std::shared_ptr<EventSystem> eventSystem() const { return event_system_.lock(); }
  std::shared_ptr<BaseInputModule> currentInputModule() const;
  std::shared_ptr<engine::GameObject> selectedObject() const;
  // Selects through the event system (select/deselect events are sent).
  void set_selectedObject(std::shared_ptr<engine::GameObject> go);

 private:
  std::weak_ptr<EventSystem> event_system_;
  bool used_ = false;
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
 public:
  explicit PointerEventData(std::shared_ptr<EventSystem> eventSystem = nullptr);

  std::shared_ptr<engine::GameObject> pointerEnter;
  std::shared_ptr<engine::GameObject> rawPointerPress;
  std::shared_ptr<engine::GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // Objects the pointer is over, from the entered one up to the common root.
  std::vector<std::shared_ptr<engine::GameObject>> hovered;

  bool eligibleForClick = false;
  int pointerId = -1;
  engine::Vector2 position{};
  engine::Vector2 delta{};
  engine::Vector2 pressPosition{};
  float clickTime = 0;  // unscaled time of the last press
  int clickCount = 0;
  engine::Vector2 scrollDelta{};
  bool useDragThreshold = true;
  bool dragging = false;
  InputButton button = InputButton::Left;

  // The object that received the press; setting it remembers the previous
  // one as lastPress (used to count double clicks).
  const std::shared_ptr<engine::GameObject>& pointerPress() const { return pointer_press_; }
  void set_pointerPress(std::shared_ptr<engine::GameObject> go);
  const std::shared_ptr<engine::GameObject>& lastPress() const { return last_press_; }

  bool IsPointerMoving() const;
  bool IsScrolling() const;

 private:
  std::shared_ptr<engine::GameObject> pointer_press_;
  std::shared_ptr<engine::GameObject> last_press_;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
 public:
  explicit AxisEventData(std::shared_ptr<EventSystem> eventSystem = nullptr)
      : BaseEventData(std::move(eventSystem)) {}

  engine::Vector2 moveVector{};
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace platform::ui
