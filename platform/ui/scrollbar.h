#pragma once
// A scrollbar: a handle size (0..1 of the track) and a value, with an event
// when the value changes. The value is not clamped: a scroll view that
// overshoots its ends reports positions outside 0..1, and its scrollbar
// carries them on unchanged.
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_event.h"

namespace platform::ui {

class Scrollbar : public UIBehaviour {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  class ScrollEvent : public UIEvent<float> {};

  float size() const { return size_; }
  // Clamped to 0..1.
  void set_size(float v);
  float value() const { return value_; }
  // Stores the value and raises onValueChanged when it differs.
  void set_value(float v);
  void SetValueWithoutNotify(float v) { value_ = v; }
  Direction direction() const { return direction_; }
  void set_direction(Direction d) { direction_ = d; }
  ScrollEvent& onValueChanged() { return on_value_changed_; }

 private:
  float size_ = 0.2f;
  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  ScrollEvent on_value_changed_;
};

}  // namespace platform::ui
