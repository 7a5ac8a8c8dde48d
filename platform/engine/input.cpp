/*
 * Holds one process-wide record of touches, buttons and pointer position, which the setters
 * overwrite and the getters hand out as copies. Values persist until the next setter call or
 * Reset: a touch keeps its phase and a held button stays held from frame to frame.
 */
#include "platform/engine/input.h"

#include <stdexcept>
#include <string>

namespace platform::engine {

namespace {

struct State {
  std::vector<Touch> touches;
  bool buttons[3] = {false, false, false};
  Vector2 mouse;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

int Input::touchCount() { return int(S().touches.size()); }

Touch Input::GetTouch(int index) {
  auto& t = S().touches;
  if (index < 0 || index >= int(t.size()))
    throw std::out_of_range("Index out of bounds: touch " + std::to_string(index));
  return t[size_t(index)];
}

bool Input::GetMouseButton(int button) {
  if (button < 0 || button > 2) throw std::invalid_argument("Invalid mouse button index " + std::to_string(button));
  return S().buttons[button];
}

Vector3 Input::mousePosition() { return Vector3(S().mouse); }

void Input::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }

// A button outside 0 to 2 is ignored here, whereas GetMouseButton throws for it.
void Input::SetMouseButton(int button, bool held) {
  if (button >= 0 && button <= 2) S().buttons[button] = held;
}

void Input::SetMousePosition(Vector2 position) { S().mouse = position; }

void Input::Reset() { S() = State{}; }

}  // namespace platform::engine
