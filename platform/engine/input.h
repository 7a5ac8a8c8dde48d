#pragma once
// Touch and mouse state as the engine reports it for the current frame. The
// host (or a test) sets it; scripts and components only read it. Main
// thread only.
#include <vector>

#include "platform/engine/math.h"

namespace platform::engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static int touchCount();
  // The touch at `index`; an index out of range is an error, as the
  // engine's.
  static Touch GetTouch(int index);
  // Held during this frame (buttons 0 left, 1 right, 2 middle).
  static bool GetMouseButton(int button);
  // Screen pixels from the bottom-left corner; z is 0.
  static Vector3 mousePosition();

  // Feeding the state.
  static void SetTouches(std::vector<Touch> touches);
  static void SetMouseButton(int button, bool held);
  static void SetMousePosition(Vector2 position);
  // No touches, no buttons, the pointer at (0, 0).
  static void Reset();
};

}  // namespace platform::engine
