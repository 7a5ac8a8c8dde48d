#pragma once
// The UI's scroll view: moves a content rectangle inside a viewport in
// answer to drags and the scroll wheel, with an elastic or clamped stop at
// the edges and inertia after a drag. Every step is virtual and the state
// is open to subclasses, so a scroll view with its own drag rules can build
// on it.
#include <array>
#include <memory>

#include "platform/engine/math.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_math.h"

namespace platform::ui {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ICanvasElement {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  class ScrollRectEvent : public UIEvent<engine::Vector2> {};

  std::shared_ptr<RectTransform> content() const { return content_; }
  void set_content(std::shared_ptr<RectTransform> c) { content_ = std::move(c); }
  bool horizontal() const { return horizontal_; }
  void set_horizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void set_vertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movement_type_; }
  void set_movementType(MovementType t) { movement_type_ = t; }
  // Smooth time, in seconds, of the elastic return.
  float elasticity() const { return elasticity_; }
  void set_elasticity(float v) { elasticity_ = v; }
  bool inertia() const { return inertia_; }
  void set_inertia(bool on) { inertia_ = on; }
  // Fraction of the velocity left after one second of coasting.
  float decelerationRate() const { return deceleration_rate_; }
  void set_decelerationRate(float v) { deceleration_rate_ = v; }
  float scrollSensitivity() const { return scroll_sensitivity_; }
  void set_scrollSensitivity(float v) { scroll_sensitivity_ = v; }
  // None means the scroll view's own rectangle is the view.
  std::shared_ptr<RectTransform> viewport() const { return viewport_; }
  void set_viewport(std::shared_ptr<RectTransform> v);
  ScrollRectEvent& onValueChanged() { return on_value_changed_; }
  engine::Vector2 velocity() const { return velocity_; }
  void set_velocity(engine::Vector2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }

  // 0 is the left or bottom end, 1 the right or top end.
  engine::Vector2 normalizedPosition();
  void set_normalizedPosition(engine::Vector2 v);
  float horizontalNormalizedPosition();
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition();
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  // Canvas element: the post-layout rebuild records the bounds.
  void Rebuild(CanvasUpdate executing) override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsDestroyed() const override { return destroyed(); }
  std::shared_ptr<engine::Transform> canvasElementTransform() const override { return transform(); }

  // Active with content.
  bool IsActive() const override;
  virtual void StopMovement() { velocity_ = {0, 0}; }

  void OnScroll(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  virtual void SetContentAnchoredPosition(engine::Vector2 position);
  virtual void SetNormalizedPosition(float value, int axis);

  std::shared_ptr<RectTransform> viewRect();
  void UpdateBounds();
  Bounds GetBounds();
  void UpdatePrevData();
  void EnsureLayoutHasRebuilt();
  engine::Vector2 CalculateOffset(engine::Vector2 delta) const;
  static engine::Vector2 InternalCalculateOffset(const Bounds& viewBounds, const Bounds& contentBounds,
                                                 bool horizontal, bool vertical, MovementType movementType,
                                                 engine::Vector2 delta);
  static float RubberDelta(float overStretching, float viewSize);
  static void AdjustBounds(const Bounds& viewBounds, engine::Vector2 contentPivot, engine::Vector3& contentSize,
                           engine::Vector3& contentPos);

  std::shared_ptr<RectTransform> content_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_type_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_rate_ = 0.135f;
  float scroll_sensitivity_ = 1.0f;
  std::shared_ptr<RectTransform> viewport_;
  ScrollRectEvent on_value_changed_;

  engine::Vector2 pointer_start_local_cursor_{};
  engine::Vector2 content_start_position_{};
  std::shared_ptr<RectTransform> view_rect_;
  Bounds content_bounds_;
  Bounds view_bounds_;
  engine::Vector2 velocity_{};
  bool dragging_ = false;
  bool scrolling_ = false;
  engine::Vector2 prev_position_{};
  Bounds prev_content_bounds_;
  Bounds prev_view_bounds_;
  bool has_rebuilt_layout_ = false;
  std::array<engine::Vector3, 4> corners_{};
};

}  // namespace platform::ui
