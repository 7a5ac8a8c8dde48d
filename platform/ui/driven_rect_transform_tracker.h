#pragma once
// Rectangle properties that a component drives (sets itself every layout
// pass), so nothing else should edit them. A rectangle knows which of its
// properties are driven; clearing the tracker releases them.
#include <memory>
#include <vector>

#include "platform/ui/rect_transform.h"

namespace platform::ui {

class DrivenRectTransformTracker {
 public:
  DrivenRectTransformTracker() = default;
  DrivenRectTransformTracker(const DrivenRectTransformTracker&) = delete;
  DrivenRectTransformTracker& operator=(const DrivenRectTransformTracker&) = delete;
  ~DrivenRectTransformTracker() { Clear(); }

  // Records that `driver` drives `properties` of `rect` (added to what the
  // rectangle already reports). A missing or destroyed rectangle is skipped.
  void Add(const void* driver, const std::shared_ptr<RectTransform>& rect, DrivenTransformProperties properties);
  // Releases every property this tracker recorded, on rectangles still alive.
  void Clear();
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::weak_ptr<RectTransform> rect;
    DrivenTransformProperties properties;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform::ui
