#pragma once
// One piece of injected input: a pointer press, move or release at a
// screen position, a scroll, or a navigation step for the selected object.
#include <string>

#include "platform/engine/math.h"
#include "platform/ui/event_data.h"

namespace platform::ui {

enum class InputActionType {
  PointerDown,
  PointerMove,
  PointerUp,
  Scroll,    // at `position` when hasPosition, else where the pointer is
  Navigate,  // move event to the selected object in `direction`
  Submit,
  Cancel,
  Select,  // selects the active object named `objectName`; empty clears
};

struct InputAction {
  InputActionType type = InputActionType::PointerMove;
  engine::Vector2 position{};
  bool hasPosition = true;
  InputButton button = InputButton::Left;
  engine::Vector2 scrollDelta{};
  MoveDirection direction = MoveDirection::None;
  std::string objectName;

  static InputAction Down(engine::Vector2 p, InputButton b = InputButton::Left) {
    return {InputActionType::PointerDown, p, true, b, {}, MoveDirection::None, {}};
  }
  static InputAction Move(engine::Vector2 p) {
    return {InputActionType::PointerMove, p, true, InputButton::Left, {}, MoveDirection::None, {}};
  }
  static InputAction Up(engine::Vector2 p, InputButton b = InputButton::Left) {
    return {InputActionType::PointerUp, p, true, b, {}, MoveDirection::None, {}};
  }
  static InputAction Scroll(engine::Vector2 delta) {
    return {InputActionType::Scroll, {}, false, InputButton::Left, delta, MoveDirection::None, {}};
  }
  static InputAction ScrollAt(engine::Vector2 p, engine::Vector2 delta) {
    return {InputActionType::Scroll, p, true, InputButton::Left, delta, MoveDirection::None, {}};
  }
  static InputAction Navigate(MoveDirection dir) {
    return {InputActionType::Navigate, {}, false, InputButton::Left, {}, dir, {}};
  }
  static InputAction Submit() { return {InputActionType::Submit, {}, false, InputButton::Left, {}, MoveDirection::None, {}}; }
  static InputAction Cancel() { return {InputActionType::Cancel, {}, false, InputButton::Left, {}, MoveDirection::None, {}}; }
  static InputAction Select(std::string name) {
    return {InputActionType::Select, {}, false, InputButton::Left, {}, MoveDirection::None, std::move(name)};
  }
};

}  // namespace platform::ui
