#include "platform/ui/scroll_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform::ui::scroll {

using engine::Vector2;
using engine::Vector3;

Bounds ViewBounds(const RectTransform& view) {
  Rect r = view.rect();
  return Bounds(Vector3{r.center().x, r.center().y, 0}, Vector3{r.width, r.height, 0});
}

Bounds ContentBounds(const RectTransform& view, const RectTransform& content, std::array<Vector3, 4>& corners) {
  corners = content.GetWorldCorners();
  Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  for (auto& c : corners) {
    Vector3 p = view.InverseTransformPoint(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  Bounds b;
  b.center = (lo + hi) * 0.5f;
  b.extents = (hi - lo) * 0.5f;
  return b;
}

void AdjustBounds(const Bounds& viewBounds, Vector2 contentPivot, Vector3& contentSize, Vector3& contentPos) {
  for (int axis = 0; axis < 2; ++axis) {
    float excess = Axis(viewBounds.size(), axis) - Axis(contentSize, axis);
    if (excess > 0) {
      SetAxis(contentPos, axis, Axis(contentPos, axis) - excess * (Axis(contentPivot, axis) - 0.5f));
      SetAxis(contentSize, axis, Axis(viewBounds.size(), axis));
    }
  }
}

void AdjustBounds(const Bounds& viewBounds, Vector2 contentPivot, Bounds& contentBounds) {
  Vector3 size = contentBounds.size();
  Vector3 centre = contentBounds.center;
  AdjustBounds(viewBounds, contentPivot, size, centre);
  contentBounds.set_size(size);
  contentBounds.center = centre;
}

Vector2 Offset(const Bounds& viewBounds, const Bounds& contentBounds, bool horizontal, bool vertical, bool restricted,
               Vector2 delta) {
  Vector2 offset{};
  if (!restricted) return offset;
  Vector2 cmin{contentBounds.min().x, contentBounds.min().y};
  Vector2 cmax{contentBounds.max().x, contentBounds.max().y};
  if (horizontal) {
    cmin.x += delta.x;
    cmax.x += delta.x;
    float min_off = viewBounds.min().x - cmin.x;
    float max_off = viewBounds.max().x - cmax.x;
    if (min_off < -0.001f)
      offset.x = min_off;
    else if (max_off > 0.001f)
      offset.x = max_off;
  }
  if (vertical) {
    cmin.y += delta.y;
    cmax.y += delta.y;
    float max_off = viewBounds.max().y - cmax.y;
    float min_off = viewBounds.min().y - cmin.y;
    if (max_off > 0.001f)
      offset.y = max_off;
    else if (min_off < -0.001f)
      offset.y = min_off;
  }
  return offset;
}

float RubberDelta(float overStretching, float viewSize) {
  float magnitude = (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize;
  return overStretching < 0 ? -magnitude : magnitude;
}

float NormalizedPosition(const Bounds& view, const Bounds& content, int axis) {
  float csize = Axis(content.size(), axis), vsize = Axis(view.size(), axis);
  float vmin = Axis(view.min(), axis), cmin = Axis(content.min(), axis);
  if (csize <= vsize || Mathf::Approximately(csize, vsize)) return vmin > cmin ? 1.0f : 0.0f;
  return (vmin - cmin) / (csize - vsize);
}

float NormalizedCoord(const Bounds& view, const Bounds& content, float coord, float value, int axis) {
  float hidden = Axis(content.size(), axis) - Axis(view.size(), axis);
  float target_min = Axis(view.min(), axis) - value * hidden;
  return coord + target_min - Axis(content.min(), axis);
}

Vector2 DragPosition(Vector2 position, Vector2 offset, bool elastic, const Bounds& view) {
  position += offset;
  if (elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
  }
  return position;
}

Vector2 WheelDelta(Vector2 delta, bool horizontal, bool vertical) {
  delta.y *= -1;
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  return delta;
}

Vector2 Coast(Vector2 position, Vector2 offset, Vector2& velocity, const Coasting& how, float dt) {
  dt = std::max(0.0f, dt);
  const float rate = std::max(0.0f, how.decelerationRate);
  for (int axis = 0; axis < 2; ++axis) {
    if (how.elastic && Axis(offset, axis) != 0) {
      float speed = Axis(velocity, axis);
      float smooth = how.scrolling ? how.elasticity * 3.0f : how.elasticity;
      float cur = Axis(position, axis);
      SetAxis(position, axis, Mathf::SmoothDamp(cur, cur + Axis(offset, axis), speed, smooth, INFINITY, dt));
      if (std::fabs(speed) < 1) speed = 0;
      SetAxis(velocity, axis, speed);
    } else if (how.inertia) {
      float v = Axis(velocity, axis) * std::pow(rate, dt);
      if (std::fabs(v) < 1) v = 0;
      SetAxis(velocity, axis, v);
      SetAxis(position, axis, Axis(position, axis) + v * dt);
    } else {
      SetAxis(velocity, axis, 0);
    }
  }
  return position;
}

Vector2 DragVelocity(Vector2 velocity, Vector2 moved, float dt) {
  Vector2 dragged = moved / dt;
  return velocity + (dragged - velocity) * Mathf::Clamp01(dt * 10);
}

}  // namespace platform::ui::scroll
