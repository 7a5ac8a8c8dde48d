/*
 * Stores the value before raising the event, so a listener reading it back sees the new one.
 */
#include "platform/ui/scrollbar.h"

#include "platform/ui/ui_math.h"

namespace platform::ui {

void Scrollbar::set_size(float v) { size_ = Mathf::Clamp01(v); }

void Scrollbar::set_value(float v) {
  if (v == value_) return;
  value_ = v;
  on_value_changed_.Invoke(v);
}

}  // namespace platform::ui
