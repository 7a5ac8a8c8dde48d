#pragma once
// Geometry shared by the scroll views: view and content boxes in the view's
// local space, the correction that keeps content inside the view, the
// rubber band of an elastic overstretch and the normalized position.
#include <array>

#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_math.h"

namespace platform::ui::scroll {

inline float Axis(engine::Vector2 v, int a) { return a == 0 ? v.x : v.y; }
inline float Axis(engine::Vector3 v, int a) { return a == 0 ? v.x : v.y; }
inline void SetAxis(engine::Vector2& v, int a, float value) { (a == 0 ? v.x : v.y) = value; }
inline void SetAxis(engine::Vector3& v, int a, float value) { (a == 0 ? v.x : v.y) = value; }

// The view rectangle's own box (z centre and size 0).
Bounds ViewBounds(const RectTransform& view);
// The content's four world corners (read into `corners`) mapped into the
// view's local space and spanned by a box.
Bounds ContentBounds(const RectTransform& view, const RectTransform& content, std::array<engine::Vector3, 4>& corners);
// Content smaller than the view on an axis counts as filling it, placed
// by its pivot.
void AdjustBounds(const Bounds& viewBounds, engine::Vector2 contentPivot, engine::Vector3& contentSize,
                  engine::Vector3& contentPos);
// The same on the content's box itself.
void AdjustBounds(const Bounds& viewBounds, engine::Vector2 contentPivot, Bounds& contentBounds);
// The correction that brings content moved by `delta` back inside the
// view; zero when `restricted` is false.
engine::Vector2 Offset(const Bounds& viewBounds, const Bounds& contentBounds, bool horizontal, bool vertical,
                       bool restricted, engine::Vector2 delta);
// (1 - 1 / (|o| * 0.55 / viewSize + 1)) * viewSize, with the sign of o.
float RubberDelta(float overStretching, float viewSize);
// 0 at the left or bottom end, 1 at the right or top end; content that
// does not overflow gives 1 when the view's edge lies past the content's,
// else 0.
float NormalizedPosition(const Bounds& view, const Bounds& content, int axis);
// The content's local coordinate on `axis`, now `coord`, that puts it at
// normalized position `value`.
float NormalizedCoord(const Bounds& view, const Bounds& content, float coord, float value, int axis);
// Where a drag puts the content: `position` moved by `offset` back inside
// the view, or, when elastic, let past the edge by the rubber band.
engine::Vector2 DragPosition(engine::Vector2 position, engine::Vector2 offset, bool elastic, const Bounds& view);

// A scroll wheel's delta as content movement: wheel down moves the content
// up, and a view that scrolls on one axis takes the larger part on it.
engine::Vector2 WheelDelta(engine::Vector2 scrollDelta, bool horizontal, bool vertical);
// How content that is not dragged moves in one late step.
struct Coasting {
  bool elastic;    // the elastic movement type
  bool inertia;
  bool scrolling;  // a scroll wheel moved it this frame: the elastic pull is slower
  float elasticity;
  float decelerationRate;
};
// The content's next position from `position`, `offset` (the correction
// that brings it inside the view) and `velocity`, which it updates: an
// elastic axis past the edge is pulled back, else inertia slows it, else it
// stops. A negative frame length or deceleration rate counts as 0, so the
// content stops instead of turning NaN.
engine::Vector2 Coast(engine::Vector2 position, engine::Vector2 offset, engine::Vector2& velocity, const Coasting& how,
                      float dt);
// While dragging with inertia: the velocity eased towards the drag's own.
engine::Vector2 DragVelocity(engine::Vector2 velocity, engine::Vector2 moved, float dt);

}  // namespace platform::ui::scroll
