#pragma once
// The game's own scroll view: moves a content rectangle inside a view in
// answer to drags and the scroll wheel, with inertia, an elastic or clamped
// stop at the edges, optional scrollbars that can hide themselves and give
// their room back to the view, and a normalized position. During a drag the
// pointer's travel is multiplied by `scrollFactor` before the content
// follows. Scripts find it under OstrelEngine.UI. Main thread only.
#include <array>
#include <memory>

#include "platform/engine/math.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/driven_rect_transform_tracker.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_math.h"

namespace App {

class MyScrollRect : public platform::ui::UIBehaviour,
                     public platform::ui::IInitializePotentialDragHandler,
                     public platform::ui::IBeginDragHandler,
                     public platform::ui::IDragHandler,
                     public platform::ui::IEndDragHandler,
                     public platform::ui::IScrollHandler,
                     public platform::ui::ICanvasElement,
                     public platform::ui::ILayoutElement,
                     public platform::ui::ILayoutGroup {
 public:
  using Vector2 = platform::engine::Vector2;
  using RectTransform = platform::ui::RectTransform;
  using Scrollbar = platform::ui::Scrollbar;
  using Bounds = platform::ui::Bounds;

  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };
  class ScrollRectEvent : public platform::ui::UIEvent<Vector2> {};

  MyScrollRect() = default;
  ~MyScrollRect() override;

  std::shared_ptr<RectTransform> content() const { return m_Content; }
  void set_content(std::shared_ptr<RectTransform> c) { m_Content = std::move(c); }
  bool horizontal() const { return m_Horizontal; }
  void set_horizontal(bool on) { m_Horizontal = on; }
  bool vertical() const { return m_Vertical; }
  void set_vertical(bool on) { m_Vertical = on; }
  MovementType movementType() const { return m_MovementType; }
  void set_movementType(MovementType t) { m_MovementType = t; }
  float elasticity() const { return m_Elasticity; }
  void set_elasticity(float v) { m_Elasticity = v; }
  bool inertia() const { return m_Inertia; }
  void set_inertia(bool on) { m_Inertia = on; }
  float decelerationRate() const { return m_DecelerationRate; }
  void set_decelerationRate(float v) { m_DecelerationRate = v; }
  float scrollFactor() const { return m_ScrollFactor; }
  void set_scrollFactor(float v) { m_ScrollFactor = v; }
  float scrollSensitivity() const { return m_ScrollSensitivity; }
  void set_scrollSensitivity(float v) { m_ScrollSensitivity = v; }
  std::shared_ptr<RectTransform> viewport() const { return m_Viewport; }
  void set_viewport(std::shared_ptr<RectTransform> v);
  std::shared_ptr<Scrollbar> horizontalScrollbar() const { return m_HorizontalScrollbar; }
  void set_horizontalScrollbar(std::shared_ptr<Scrollbar> s);
  std::shared_ptr<Scrollbar> verticalScrollbar() const { return m_VerticalScrollbar; }
  void set_verticalScrollbar(std::shared_ptr<Scrollbar> s);
  ScrollbarVisibility horizontalScrollbarVisibility() const { return m_HorizontalScrollbarVisibility; }
  void set_horizontalScrollbarVisibility(ScrollbarVisibility v);
  ScrollbarVisibility verticalScrollbarVisibility() const { return m_VerticalScrollbarVisibility; }
  void set_verticalScrollbarVisibility(ScrollbarVisibility v);
  float horizontalScrollbarSpacing() const { return m_HorizontalScrollbarSpacing; }
  void set_horizontalScrollbarSpacing(float v);
  float verticalScrollbarSpacing() const { return m_VerticalScrollbarSpacing; }
  void set_verticalScrollbarSpacing(float v);
  ScrollRectEvent& onValueChanged() { return m_OnValueChanged; }
  void set_onValueChanged(const ScrollRectEvent& e) { m_OnValueChanged = e; }
  Vector2 velocity() const { return m_Velocity; }
  void set_velocity(Vector2 v) { m_Velocity = v; }
  bool dragging() const { return m_Dragging; }

  // 0 is the left or bottom end, 1 the right or top end; writing does not
  // clamp, so values outside 0..1 move the content past its ends.
  Vector2 normalizedPosition();
  void set_normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition();
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  // Canvas element.
  void Rebuild(platform::ui::CanvasUpdate executing) override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsDestroyed() const override { return destroyed(); }
  std::shared_ptr<platform::engine::Transform> canvasElementTransform() const override { return transform(); }

  // Layout element: no preferences.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return -1; }
  float preferredWidth() const override { return -1; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return -1; }
  float preferredHeight() const override { return -1; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return -1; }
  // Layout controller: places the view and the scrollbars.
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // Enabled on an active object, with content.
  bool IsActive() const override;
  virtual void StopMovement() { m_Velocity = {0, 0}; }

  void OnScroll(platform::ui::PointerEventData& data) override;
  void OnInitializePotentialDrag(platform::ui::PointerEventData& eventData) override;
  void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
  void OnEndDrag(platform::ui::PointerEventData& eventData) override;
  void OnDrag(platform::ui::PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  // A change of the own rectangle's size does nothing by itself.
  void OnRectTransformDimensionsChange() override {}

  // The correction that would bring content moved by `delta` back inside.
  Vector2 CalculateOffset(Vector2 delta) const;
  static Vector2 InternalCalculateOffset(const Bounds& viewBounds, const Bounds& contentBounds, bool horizontal,
                                         bool vertical, MovementType movementType, Vector2 delta);
  static float RubberDelta(float overStretching, float viewSize);

 protected:
  virtual void SetContentAnchoredPosition(Vector2 position);
  virtual void SetNormalizedPosition(float value, int axis);

  // The view rectangle: the viewport, else the own rectangle; refreshed
  // when the cached one is gone.
  std::shared_ptr<RectTransform> viewRect();
  std::shared_ptr<RectTransform> rectTransform();
  void UpdateBounds();
  Bounds GetBounds();
  void UpdatePrevData();
  void EnsureLayoutHasRebuilt();
  void UpdateCachedData();
  void UpdateScrollbars(Vector2 offset);
  void UpdateScrollbarVisibility();
  void UpdateScrollbarLayout();
  bool hScrollingNeeded() const;
  bool vScrollingNeeded() const;
  void SetDirty();
  void SetDirtyCaching();

 private:
  // Recomputes the two boxes without the pivot adjustment of UpdateBounds
  // (the layout passes use this form).
  void UpdateRawBounds();
  std::shared_ptr<platform::ui::ICanvasElement> SelfElement();
  void ListenTo(const std::shared_ptr<Scrollbar>& bar, int axis);
  void StopListening(const std::shared_ptr<Scrollbar>& bar);
  static void UpdateOneScrollbarVisibility(bool needed, bool allowed, ScrollbarVisibility mode,
                                           const std::shared_ptr<Scrollbar>& bar);

  std::shared_ptr<RectTransform> m_Content;
  bool m_Horizontal = true;
  bool m_Vertical = true;
  MovementType m_MovementType = MovementType::Elastic;
  float m_Elasticity = 0.1f;
  bool m_Inertia = true;
  float m_DecelerationRate = 0.135f;
  float m_ScrollSensitivity = 1.0f;
  float m_ScrollFactor = 1.0f;
  std::shared_ptr<RectTransform> m_Viewport;
  std::shared_ptr<Scrollbar> m_HorizontalScrollbar;
  std::shared_ptr<Scrollbar> m_VerticalScrollbar;
  ScrollbarVisibility m_HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility m_VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;
  float m_HorizontalScrollbarSpacing = 0;
  float m_VerticalScrollbarSpacing = 0;
  ScrollRectEvent m_OnValueChanged;

  Vector2 m_PointerStartLocalCursor{};
  Vector2 m_ContentStartPosition{};
  std::shared_ptr<RectTransform> m_ViewRect;
  Bounds m_ContentBounds;
  Bounds m_ViewBounds;
  Vector2 m_Velocity{};
  bool m_Dragging = false;
  bool m_Scrolling = false;
  Vector2 m_PrevPosition{};
  Bounds m_PrevContentBounds;
  Bounds m_PrevViewBounds;
  bool m_HasRebuiltLayout = false;
  bool m_HSliderExpand = false;
  bool m_VSliderExpand = false;
  float m_HSliderHeight = 0;
  float m_VSliderWidth = 0;
  std::shared_ptr<RectTransform> m_Rect;
  std::shared_ptr<RectTransform> m_HorizontalScrollbarRect;
  std::shared_ptr<RectTransform> m_VerticalScrollbarRect;
  platform::ui::DrivenRectTransformTracker m_Tracker;
  std::array<platform::engine::Vector3, 4> m_Corners{};
};

}  // namespace App
