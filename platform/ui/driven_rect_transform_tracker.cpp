#include "platform/ui/driven_rect_transform_tracker.h"

namespace platform::ui {

void DrivenRectTransformTracker::Add(const void* driver, const std::shared_ptr<RectTransform>& rect,
                                     DrivenTransformProperties properties) {
  if (IsNull(rect)) return;
  rect->AddDriven(driver, properties);
  entries_.push_back({rect, properties});
}

void DrivenRectTransformTracker::Clear() {
  for (auto& e : entries_)
    if (auto rt = e.rect.lock()) rt->ReleaseDriven(e.properties);
  entries_.clear();
}

}  // namespace platform::ui
