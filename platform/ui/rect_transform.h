#pragma once
// A transform with a rectangle: anchors in the parent's rectangle, a pivot,
// a size delta and an anchored position. The anchored position is the
// pivot's offset from the anchor reference point, and the base transform's
// local position is kept in step with it.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/engine/math.h"
#include "platform/engine/transform.h"
#include "platform/ui/ui_math.h"

namespace platform::ui {

// Properties of a rectangle that a layout component sets itself
// (DrivenRectTransformTracker).
enum class DrivenTransformProperties : uint32_t {
  None = 0,
  AnchoredPositionX = 1u << 1,
  AnchoredPositionY = 1u << 2,
  AnchorMinX = 1u << 8,
  AnchorMinY = 1u << 9,
  AnchorMaxX = 1u << 10,
  AnchorMaxY = 1u << 11,
  SizeDeltaX = 1u << 12,
  SizeDeltaY = 1u << 13,
  PivotX = 1u << 14,
  PivotY = 1u << 15,
  AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
  AnchorMin = AnchorMinX | AnchorMinY,
  AnchorMax = AnchorMaxX | AnchorMaxY,
  Anchors = AnchorMin | AnchorMax,
  SizeDelta = SizeDeltaX | SizeDeltaY,
};
inline DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
  return DrivenTransformProperties(uint32_t(a) | uint32_t(b));
}
inline bool HasAll(DrivenTransformProperties set, DrivenTransformProperties f) {
  return (uint32_t(set) & uint32_t(f)) == uint32_t(f);
}

class RectTransform : public engine::Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;

  engine::Vector2 anchorMin() const { return anchor_min_; }
  void set_anchorMin(engine::Vector2 v);
  engine::Vector2 anchorMax() const { return anchor_max_; }
  void set_anchorMax(engine::Vector2 v);
  engine::Vector2 pivot() const { return pivot_; }
  void set_pivot(engine::Vector2 v);
  engine::Vector2 sizeDelta() const { return size_delta_; }
  void set_sizeDelta(engine::Vector2 v);
  engine::Vector2 anchoredPosition() const { return anchored_position_; }
  void set_anchoredPosition(engine::Vector2 v);
  // Lower-left and upper-right corner offsets from their anchors.
  engine::Vector2 offsetMin() const;
  void set_offsetMin(engine::Vector2 v);
  engine::Vector2 offsetMax() const;
  void set_offsetMax(engine::Vector2 v);
  // Keeps the anchors and sets the size on one axis.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space (origin at the pivot).
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<engine::Vector3, 4> GetLocalCorners() const;
  std::array<engine::Vector3, 4> GetWorldCorners() const;

  // Keeps anchoredPosition in step when the base position is set directly.
  void SetLocalPosition(engine::Vector3 p) override;
  void SetParent(std::shared_ptr<engine::Transform> parent, bool worldPositionStays = true) override;

  std::shared_ptr<engine::Component> Clone() const override;

  // What layout components drive on this rectangle, and the last driver
  // (DrivenRectTransformTracker keeps these).
  DrivenTransformProperties drivenProperties() const { return driven_; }
  const void* drivenByObject() const { return driven_by_; }
  void AddDriven(const void* driver, DrivenTransformProperties p);
  void ReleaseDriven(DrivenTransformProperties p);

 protected:
  void CopyFrom(const engine::Transform& other) override;

 private:
  // The parent's rectangle, or an empty one at the origin for a root.
  Rect ParentRect() const;
  engine::Vector2 AnchorReference() const;
  // Recomputes the local position from the anchored one, then tells
  // listeners and children when the rectangle changed.
  void Apply();
  void SyncAnchoredFromLocal();
  void AfterGeometryChange();

  engine::Vector2 anchor_min_{0.5f, 0.5f};
  engine::Vector2 anchor_max_{0.5f, 0.5f};
  engine::Vector2 pivot_{0.5f, 0.5f};
  engine::Vector2 size_delta_{100, 100};
  engine::Vector2 anchored_position_{};
  Rect last_rect_{-50, -50, 100, 100};
  bool applying_ = false;
  DrivenTransformProperties driven_ = DrivenTransformProperties::None;
  const void* driven_by_ = nullptr;
};

// Screen-space helpers. Screen points are pixels from the bottom-left; with
// a screen-space overlay canvas they coincide with world x and y.
namespace RectTransformUtility {

// Where the screen point's view ray (along +z) meets the rectangle's plane,
// in its local space; false when the ray runs parallel to the plane.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, engine::Vector2 screenPoint,
                                        engine::Vector2& localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, engine::Vector2 screenPoint,
                                        engine::Vector3& worldPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, engine::Vector2 screenPoint);
engine::Vector2 WorldToScreenPoint(engine::Vector3 world);

}  // namespace RectTransformUtility

}  // namespace platform::ui
