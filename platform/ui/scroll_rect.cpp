#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/engine/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_data.h"
#include "platform/ui/scroll_geometry.h"

namespace platform::ui {

using engine::Vector2;
using engine::Vector3;

using scroll::Axis;
using scroll::SetAxis;

void ScrollRect::set_viewport(std::shared_ptr<RectTransform> v) {
  viewport_ = std::move(v);
  view_rect_ = nullptr;
}

std::shared_ptr<RectTransform> ScrollRect::viewRect() {
  if (!view_rect_) view_rect_ = viewport_ ? viewport_ : std::dynamic_pointer_cast<RectTransform>(transform());
  return view_rect_;
}

bool ScrollRect::IsActive() const { return UIBehaviour::IsActive() && !IsNull(content_); }

void ScrollRect::Rebuild(CanvasUpdate executing) {
  if (executing != CanvasUpdate::PostLayout) return;
  UpdateBounds();
  UpdatePrevData();
  has_rebuilt_layout_ = true;
}

void ScrollRect::OnEnable() {
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(
      std::dynamic_pointer_cast<ICanvasElement>(shared_from_this()));
}

void ScrollRect::OnDisable() {
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  dragging_ = false;
  scrolling_ = false;
  has_rebuilt_layout_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::EnsureLayoutHasRebuilt() {
  if (!has_rebuilt_layout_ && !CanvasUpdateRegistry::IsRebuildingLayout()) Canvas::ForceUpdateCanvases();
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!IsActive()) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();

  const Vector2 delta = scroll::WheelDelta(data.scrollDelta, horizontal_, vertical_);
  if (data.IsScrolling()) scrolling_ = true;

  Vector2 position = content_->anchoredPosition();
  position += delta * scroll_sensitivity_;
  if (movement_type_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActive()) return;
  UpdateBounds();
  pointer_start_local_cursor_ = {0, 0};
  if (auto view = viewRect())
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, pointer_start_local_cursor_);
  content_start_position_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != InputButton::Left || !IsActive()) return;
  auto view = viewRect();
  Vector2 local;
  if (!view || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, local)) return;
  UpdateBounds();

  Vector2 position = content_start_position_ + (local - pointer_start_local_cursor_);
  const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(
      scroll::DragPosition(position, offset, movement_type_ == MovementType::Elastic, view_bounds_));
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  Vector2 current = content_->anchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (!NearlyEqual(position, current)) {
    content_->set_anchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::LateUpdate() {
  if (IsNull(content_)) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float dt = engine::Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({0, 0});
  if (!dragging_ && (!NearlyEqual(offset, Vector2{}) || !NearlyEqual(velocity_, Vector2{}))) {
    const scroll::Coasting how{movement_type_ == MovementType::Elastic, inertia_, scrolling_, elasticity_,
                               deceleration_rate_};
    Vector2 position = scroll::Coast(content_->anchoredPosition(), offset, velocity_, how, dt);
    if (movement_type_ == MovementType::Clamped) {
      offset = CalculateOffset(position - content_->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }

  if (dragging_ && inertia_ && dt > 0)
    velocity_ = scroll::DragVelocity(velocity_, content_->anchoredPosition() - prev_position_, dt);

  if (!NearlyEqual(view_bounds_, prev_view_bounds_) || !NearlyEqual(content_bounds_, prev_content_bounds_) ||
      !NearlyEqual(content_->anchoredPosition(), prev_position_)) {
    on_value_changed_.Invoke(normalizedPosition());
    UpdatePrevData();
  }
  scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
  prev_position_ = IsNull(content_) ? Vector2{} : content_->anchoredPosition();
  prev_view_bounds_ = view_bounds_;
  prev_content_bounds_ = content_bounds_;
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::set_normalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}


float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  return scroll::NormalizedPosition(view_bounds_, content_bounds_, 0);
}

float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  return scroll::NormalizedPosition(view_bounds_, content_bounds_, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  if (IsNull(content_)) return;
  Vector3 local = content_->localPosition();
  float new_coord = scroll::NormalizedCoord(view_bounds_, content_bounds_, Axis(local, axis), value, axis);
  if (std::fabs(Axis(local, axis) - new_coord) > 0.01f) {
    SetAxis(local, axis, new_coord);
    content_->SetLocalPosition(local);
    SetAxis(velocity_, axis, 0);
    UpdateBounds();
  }
}

void ScrollRect::UpdateBounds() {
  auto view = viewRect();
  if (view) {
    view_bounds_ = scroll::ViewBounds(*view);
  } else {
    view_bounds_ = Bounds();
  }
  content_bounds_ = GetBounds();
  if (!IsNull(content_)) scroll::AdjustBounds(view_bounds_, content_->pivot(), content_bounds_);
}

void ScrollRect::AdjustBounds(const Bounds& viewBounds, Vector2 contentPivot, Vector3& contentSize,
                              Vector3& contentPos) {
  scroll::AdjustBounds(viewBounds, contentPivot, contentSize, contentPos);
}

Bounds ScrollRect::GetBounds() {
  auto view = viewRect();
  if (IsNull(content_) || !view) return Bounds();
  return scroll::ContentBounds(*view, *content_, corners_);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  return InternalCalculateOffset(view_bounds_, content_bounds_, horizontal_, vertical_, movement_type_, delta);
}

Vector2 ScrollRect::InternalCalculateOffset(const Bounds& viewBounds, const Bounds& contentBounds, bool horizontal,
                                            bool vertical, MovementType movementType, Vector2 delta) {
  return scroll::Offset(viewBounds, contentBounds, horizontal, vertical, movementType != MovementType::Unrestricted,
                        delta);
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  return scroll::RubberDelta(overStretching, viewSize);
}

}  // namespace platform::ui
