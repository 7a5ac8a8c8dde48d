#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/error.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_behaviour.h"

namespace platform::ui {

using engine::Vector2;
using engine::Vector3;

void RectTransform::set_anchorMin(Vector2 v) {
  anchor_min_ = v;
  Apply();
}
void RectTransform::set_anchorMax(Vector2 v) {
  anchor_max_ = v;
  Apply();
}
void RectTransform::set_pivot(Vector2 v) {
  pivot_ = v;
  Apply();
}
void RectTransform::set_sizeDelta(Vector2 v) {
  size_delta_ = v;
  Apply();
}
void RectTransform::set_anchoredPosition(Vector2 v) {
  anchored_position_ = v;
  Apply();
}

Vector2 RectTransform::offsetMin() const {
  return anchored_position_ - Vector2::Scale(size_delta_, pivot_);
}

void RectTransform::set_offsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  size_delta_ -= offset;
  anchored_position_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  Apply();
}

Vector2 RectTransform::offsetMax() const {
  return anchored_position_ + Vector2::Scale(size_delta_, Vector2::one() - pivot_);
}

void RectTransform::set_offsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  size_delta_ += offset;
  anchored_position_ += Vector2::Scale(offset, pivot_);
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect pr = ParentRect();
  if (axis == Axis::Horizontal)
    size_delta_.x = size - pr.width * (anchor_max_.x - anchor_min_.x);
  else
    size_delta_.y = size - pr.height * (anchor_max_.y - anchor_min_.y);
  Apply();
}

Rect RectTransform::ParentRect() const {
  if (auto p = std::dynamic_pointer_cast<RectTransform>(parent())) return p->rect();
  return Rect{};
}

Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  Vector2 lo = pr.min() + Vector2::Scale(pr.size(), anchor_min_);
  Vector2 hi = pr.min() + Vector2::Scale(pr.size(), anchor_max_);
  return lo + Vector2::Scale(hi - lo, pivot_);
}

Rect RectTransform::rect() const {
  Rect pr = ParentRect();
  Vector2 size = Vector2::Scale(pr.size(), anchor_max_ - anchor_min_) + size_delta_;
  return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = TransformPoint(c);
  return corners;
}

void RectTransform::SetLocalPosition(Vector3 p) {
  Transform::SetLocalPosition(p);
  if (!applying_) SyncAnchoredFromLocal();
}

void RectTransform::SetParent(std::shared_ptr<engine::Transform> parent, bool worldPositionStays) {
  Transform::SetParent(std::move(parent), worldPositionStays);
  // With the world place kept the anchored position follows the new local
  // position; otherwise the anchored position is kept.
  if (worldPositionStays) {
    SyncAnchoredFromLocal();
    AfterGeometryChange();
  } else {
    Apply();
  }
}

void RectTransform::SyncAnchoredFromLocal() {
  Vector3 lp = localPosition();
  anchored_position_ = Vector2{lp.x, lp.y} - AnchorReference();
}

void RectTransform::Apply() {
  Vector3 lp = localPosition();
  Vector2 at = AnchorReference() + anchored_position_;
  applying_ = true;
  Transform::SetLocalPosition(Vector3{at.x, at.y, lp.z});
  applying_ = false;
  AfterGeometryChange();
}

void RectTransform::AddDriven(const void* driver, DrivenTransformProperties p) {
  driven_ = driven_ | p;
  driven_by_ = driver;
}

void RectTransform::ReleaseDriven(DrivenTransformProperties p) {
  driven_ = DrivenTransformProperties(uint32_t(driven_) & ~uint32_t(p));
  if (driven_ == DrivenTransformProperties::None) driven_by_ = nullptr;
}

void RectTransform::AfterGeometryChange() {
  Rect r = rect();
  if (r == last_rect_) return;
  last_rect_ = r;
  if (auto go = gameObject()) {
    for (auto& b : go->GetComponents<UIBehaviour>())
      if (b->isActiveAndEnabled()) engine::Guarded([&] { b->OnRectTransformDimensionsChange(); });
  }
  // Children are placed against this rectangle.
  auto kids = children();
  for (auto& k : kids)
    if (auto rt = std::dynamic_pointer_cast<RectTransform>(k)) rt->Apply();
}

std::shared_ptr<engine::Component> RectTransform::Clone() const {
  auto copy = engine::MakeObject<RectTransform>();
  copy->CopyFrom(*this);
  return copy;
}

void RectTransform::CopyFrom(const engine::Transform& other) {
  Transform::CopyFrom(other);
  if (auto* o = dynamic_cast<const RectTransform*>(&other)) {
    anchor_min_ = o->anchor_min_;
    anchor_max_ = o->anchor_max_;
    pivot_ = o->pivot_;
    size_delta_ = o->size_delta_;
    anchored_position_ = o->anchored_position_;
    last_rect_ = o->last_rect_;
  } else {
    SyncAnchoredFromLocal();
  }
}

namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
  // The view ray in the rectangle's local space, met with its z = 0 plane.
  Vector3 o = rect.InverseTransformPoint(Vector3{screenPoint.x, screenPoint.y, 0});
  Vector3 d = rect.InverseTransformPoint(Vector3{screenPoint.x, screenPoint.y, 1}) - o;
  if (std::fabs(d.z) < 1e-6f * std::max(1.0f, d.magnitude())) return false;
  float t = -o.z / d.z;
  localPoint = Vector2{o.x + d.x * t, o.y + d.y * t};
  return true;
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector3& worldPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  worldPoint = rect.TransformPoint(Vector3{local.x, local.y, 0});
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  return rect.rect().Contains(local);
}

Vector2 WorldToScreenPoint(Vector3 world) { return Vector2{world.x, world.y}; }

}  // namespace RectTransformUtility
}  // namespace platform::ui
