/*
 * Moves a content rectangle inside a view and keeps scrollbars, velocity and change notifications
 * in step with it. Drag and wheel handlers move the content at once; LateUpdate then coasts or
 * pulls it back, compares position and bounds with the last recorded ones, and updates the bars
 * and listeners on a difference. Nearly every path first refreshes the shared view and content
 * bounds, because offsets, normalized positions and bar sizes are read from them. Layout runs in
 * order: the Prelayout rebuild caches bar sizes and expand flags, the horizontal and vertical
 * passes use them, and PostLayout records the starting state.
 */
#include "components/my_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_data.h"
#include "platform/ui/scroll_geometry.h"

namespace App {

using platform::engine::Vector3;
using platform::ui::CanvasUpdate;
using platform::ui::CanvasUpdateRegistry;
using platform::ui::DrivenTransformProperties;
using platform::ui::InputButton;
using platform::ui::LayoutRebuilder;
using platform::ui::NearlyEqual;
using platform::ui::PointerEventData;
using platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle;
using platform::ui::scroll::Axis;
using platform::ui::scroll::SetAxis;
namespace Mathf = platform::ui::Mathf;

MyScrollRect::~MyScrollRect() = default;

// ---- settings -------------------------------------------------------------

void MyScrollRect::set_viewport(std::shared_ptr<RectTransform> v) {
  m_Viewport = std::move(v);
  // Dropping the cached view makes viewRect() choose again; otherwise it would keep returning the
  // old viewport for as long as that one lives.
  m_ViewRect = nullptr;
  SetDirtyCaching();
}

void MyScrollRect::set_horizontalScrollbar(std::shared_ptr<Scrollbar> s) {
  // Must run before the member is overwritten, or the old bar would keep moving this content.
  StopListening(m_HorizontalScrollbar);
  m_HorizontalScrollbar = std::move(s);
  ListenTo(m_HorizontalScrollbar, 0);
  SetDirtyCaching();
}

void MyScrollRect::set_verticalScrollbar(std::shared_ptr<Scrollbar> s) {
  StopListening(m_VerticalScrollbar);
  m_VerticalScrollbar = std::move(s);
  ListenTo(m_VerticalScrollbar, 1);
  SetDirtyCaching();
}

void MyScrollRect::set_horizontalScrollbarVisibility(ScrollbarVisibility v) {
  m_HorizontalScrollbarVisibility = v;
  SetDirtyCaching();
}

void MyScrollRect::set_verticalScrollbarVisibility(ScrollbarVisibility v) {
  m_VerticalScrollbarVisibility = v;
  SetDirtyCaching();
}

void MyScrollRect::set_horizontalScrollbarSpacing(float v) {
  m_HorizontalScrollbarSpacing = v;
  // Spacing is read straight from the member during layout, so a layout pass is enough and nothing
  // cached in UpdateCachedData needs refreshing.
  SetDirty();
}

void MyScrollRect::set_verticalScrollbarSpacing(float v) {
  m_VerticalScrollbarSpacing = v;
  SetDirty();
}

void MyScrollRect::ListenTo(const std::shared_ptr<Scrollbar>& bar, int axis) {
  if (IsNull(bar)) return;
  StopListening(bar);  // once per scrollbar, however often this runs
  // A weak handle: a scrollbar that outlives this component calls nothing.
  std::weak_ptr<MyScrollRect> self = std::static_pointer_cast<MyScrollRect>(shared_from_this());
  // `this` is passed as the owner key, which StopListening uses to remove exactly this component's
  // listener. Since the handle comes from shared_from_this, a bar can only be attached once a
  // shared_ptr owns the component, so not from a constructor.
  bar->onValueChanged().AddListener(
      [self, axis](float value) {
        if (auto s = self.lock(); s && !s->destroyed()) s->SetNormalizedPosition(value, axis);
      },
      this);
}

void MyScrollRect::StopListening(const std::shared_ptr<Scrollbar>& bar) {
  // Tests the bare pointer rather than IsNull, so removal is attempted for every bar still
  // referenced.
  if (bar) bar->onValueChanged().RemoveListener(static_cast<const void*>(this));
}

// ---- rectangles -----------------------------------------------------------

std::shared_ptr<MyScrollRect::RectTransform> MyScrollRect::rectTransform() {
  // Looked up once and kept until it is gone; the result is null when the object's transform is
  // not a RectTransform.
  if (IsNull(m_Rect)) m_Rect = std::dynamic_pointer_cast<RectTransform>(transform());
  return IsNull(m_Rect) ? nullptr : m_Rect;
}

std::shared_ptr<MyScrollRect::RectTransform> MyScrollRect::viewRect() {
  // The choice is cached, so a viewport that disappears is replaced by the own rectangle on the
  // next call.
  if (IsNull(m_ViewRect)) m_ViewRect = !IsNull(m_Viewport) ? m_Viewport : rectTransform();
  return IsNull(m_ViewRect) ? nullptr : m_ViewRect;
}

// Stricter than the base: without content the component counts as inactive. The drag and wheel
// handlers rely on this check before they dereference m_Content.
bool MyScrollRect::IsActive() const { return UIBehaviour::IsActive() && !IsNull(m_Content); }

std::shared_ptr<platform::ui::ICanvasElement> MyScrollRect::SelfElement() {
  return std::dynamic_pointer_cast<platform::ui::ICanvasElement>(shared_from_this());
}

// ---- bounds ---------------------------------------------------------------

void MyScrollRect::UpdateRawBounds() {
  auto view = viewRect();
  m_ViewBounds = view ? platform::ui::scroll::ViewBounds(*view) : Bounds();
  m_ContentBounds = GetBounds();
}

void MyScrollRect::UpdateBounds() {
  UpdateRawBounds();
  // Adjusts the content box using the content's pivot. Scrolling code works on this adjusted box,
  // whereas hScrollingNeeded and vScrollingNeeded see the raw one when called from the layout
  // passes.
  if (!IsNull(m_Content)) platform::ui::scroll::AdjustBounds(m_ViewBounds, m_Content->pivot(), m_ContentBounds);
}

MyScrollRect::Bounds MyScrollRect::GetBounds() {
  auto view = viewRect();
  if (IsNull(m_Content) || !view) return Bounds();
  return platform::ui::scroll::ContentBounds(*view, *m_Content, m_Corners);
}

void MyScrollRect::UpdatePrevData() {
  // Snapshot that LateUpdate compares against to detect change and to measure drag speed. Missing
  // content is recorded as position zero.
  m_PrevPosition = IsNull(m_Content) ? Vector2{} : m_Content->anchoredPosition();
  m_PrevViewBounds = m_ViewBounds;
  m_PrevContentBounds = m_ContentBounds;
}

MyScrollRect::Vector2 MyScrollRect::CalculateOffset(Vector2 delta) const {
  return InternalCalculateOffset(m_ViewBounds, m_ContentBounds, m_Horizontal, m_Vertical, m_MovementType, delta);
}

MyScrollRect::Vector2 MyScrollRect::InternalCalculateOffset(const Bounds& viewBounds, const Bounds& contentBounds,
                                                            bool horizontal, bool vertical, MovementType movementType,
                                                            Vector2 delta) {
  // Elastic and Clamped are both treated as bounded here; they differ only in how the callers
  // apply the resulting offset.
  return platform::ui::scroll::Offset(viewBounds, contentBounds, horizontal, vertical,
                                      movementType != MovementType::Unrestricted, delta);
}

float MyScrollRect::RubberDelta(float overStretching, float viewSize) {
  return platform::ui::scroll::RubberDelta(overStretching, viewSize);
}

// ---- movement -------------------------------------------------------------

void MyScrollRect::SetContentAnchoredPosition(Vector2 position) {
  if (IsNull(m_Content)) return;
  Vector2 current = m_Content->anchoredPosition();
  // A disabled axis keeps its current coordinate, so callers may pass a full two-axis position
  // without checking the flags.
  if (!m_Horizontal) position.x = current.x;
  if (!m_Vertical) position.y = current.y;
  // Bounds follow the content, so they are refreshed right after a real move; a negligible move
  // writes nothing.
  if (!NearlyEqual(position, current)) {
    m_Content->set_anchoredPosition(position);
    UpdateBounds();
  }
}

void MyScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // Stops coasting content before any drag has begun, so it does not slide on under the pointer.
  m_Velocity = {0, 0};
}

void MyScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActive()) return;
  // Records the pointer and content positions at the start. OnDrag computes each position from
  // this pair instead of adding up small steps, so rounding does not accumulate and the content
  // returns to its start when the pointer does.
  UpdateBounds();
  m_PointerStartLocalCursor = {0, 0};
  if (auto view = viewRect()) ScreenPointToLocalPointInRectangle(*view, eventData.position, m_PointerStartLocalCursor);
  m_ContentStartPosition = m_Content->anchoredPosition();
  m_Dragging = true;
}

void MyScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  m_Dragging = false;
}

void MyScrollRect::OnDrag(PointerEventData& eventData) {
  // m_Dragging is also cleared by OnDisable, so a drag interrupted that way stays ignored until a
  // new OnBeginDrag.
  if (!m_Dragging || eventData.button != InputButton::Left || !IsActive()) return;
  auto view = viewRect();
  Vector2 local;
  if (!view || !ScreenPointToLocalPointInRectangle(*view, eventData.position, local)) return;
  UpdateBounds();

  // With a scroll factor of 2, content starting at y = 10 and a pointer that has travelled 30 up,
  // the wanted y is 10 + 30 * 2 = 70.
  Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor) * m_ScrollFactor;
  // The bounds describe the content where it is now, so the offset takes the distance from the
  // current position, not from the drag start. If the content is at y = 50 and 70 is wanted, the
  // delta is 20.
  const Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
  SetContentAnchoredPosition(
      platform::ui::scroll::DragPosition(position, offset, m_MovementType == MovementType::Elastic, m_ViewBounds));
}

void MyScrollRect::OnScroll(PointerEventData& data) {
  if (!IsActive()) return;
  // Wheel input can arrive before the first layout, when the bounds would not yet mean anything.
  EnsureLayoutHasRebuilt();
  UpdateBounds();

  const Vector2 delta = platform::ui::scroll::WheelDelta(data.scrollDelta, m_Horizontal, m_Vertical);
  // Tells the next LateUpdate that the wheel is in use; the flag is passed to the coasting step
  // and cleared at the end of that frame.
  if (data.IsScrolling()) m_Scrolling = true;

  Vector2 position = m_Content->anchoredPosition() + delta * m_ScrollSensitivity;
  // Clamped content is corrected before it moves, so it does not pass the edge. Elastic content
  // may overshoot here and is left for LateUpdate to bring back.
  if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - m_Content->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void MyScrollRect::LateUpdate() {
  if (IsNull(m_Content)) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  // Unscaled time keeps coasting and spring-back running while the game's time scale is zero.
  const float dt = platform::engine::Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({0, 0});
  // While a drag is on, the pointer alone decides the position. Otherwise there is work as long as
  // the content is out of bounds or still has speed.
  if (!m_Dragging && (!NearlyEqual(offset, Vector2{}) || !NearlyEqual(m_Velocity, Vector2{}))) {
    const platform::ui::scroll::Coasting how{m_MovementType == MovementType::Elastic, m_Inertia, m_Scrolling,
                                             m_Elasticity, m_DecelerationRate};
    Vector2 position = platform::ui::scroll::Coast(m_Content->anchoredPosition(), offset, m_Velocity, how, dt);
    if (m_MovementType == MovementType::Clamped) {
      // The offset is computed again for the new position, and this later value also goes to
      // UpdateScrollbars below.
      offset = CalculateOffset(position - m_Content->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }

  // Speed is measured during the drag so the content can coast on release. A frame of zero length
  // gives no speed to measure and leaves the old one.
  if (m_Dragging && m_Inertia && dt > 0)
    m_Velocity = platform::ui::scroll::DragVelocity(m_Velocity, m_Content->anchoredPosition() - m_PrevPosition, dt);

  // Bars and listeners are updated only on a visible change. The snapshot is taken after the
  // listeners run, so a move that a listener makes through the normalized position setters counts
  // as already reported and does not raise the event again next frame.
  if (!NearlyEqual(m_ViewBounds, m_PrevViewBounds) || !NearlyEqual(m_ContentBounds, m_PrevContentBounds) ||
      !NearlyEqual(m_Content->anchoredPosition(), m_PrevPosition)) {
    UpdateScrollbars(offset);
    m_OnValueChanged.Invoke(normalizedPosition());
    UpdatePrevData();
  }
  UpdateScrollbarVisibility();
  m_Scrolling = false;
}

// ---- normalized position --------------------------------------------------

MyScrollRect::Vector2 MyScrollRect::normalizedPosition() {
  return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void MyScrollRect::set_normalizedPosition(Vector2 v) {
  // The axes are set one after the other, and the second call works on bounds refreshed after the
  // first.
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

float MyScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  return platform::ui::scroll::NormalizedPosition(m_ViewBounds, m_ContentBounds, 0);
}

float MyScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  return platform::ui::scroll::NormalizedPosition(m_ViewBounds, m_ContentBounds, 1);
}

void MyScrollRect::SetNormalizedPosition(float value, int axis) {
  // Without content there is nothing to place.
  if (IsNull(m_Content)) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  if (IsNull(m_Content)) return;  // a forced layout may have taken it
  Vector3 local = m_Content->localPosition();
  float new_coord =
      platform::ui::scroll::NormalizedCoord(m_ViewBounds, m_ContentBounds, Axis(local, axis), value, axis);
  // Differences up to 0.01 are ignored, so a bar that merely echoes the content's own position
  // does not nudge it or cancel its velocity.
  if (std::fabs(Axis(local, axis) - new_coord) > 0.01f) {
    SetAxis(local, axis, new_coord);
    m_Content->SetLocalPosition(local);
    // Without this, leftover inertia on the axis would carry the content away from the requested
    // place. The other axis keeps its speed.
    SetAxis(m_Velocity, axis, 0);
    UpdateBounds();
  }
}

// ---- scrollbars -----------------------------------------------------------

bool MyScrollRect::hScrollingNeeded() const {
  // Outside play mode both axes report that scrolling is needed, whatever the content size.
  if (!platform::engine::Application::isPlaying()) return true;
  // The 0.01 margin absorbs rounding: content 100.005 wide in a view 100 wide needs no scrolling.
  return m_ContentBounds.size().x > m_ViewBounds.size().x + 0.01f;
}

bool MyScrollRect::vScrollingNeeded() const {
  if (!platform::engine::Application::isPlaying()) return true;
  return m_ContentBounds.size().y > m_ViewBounds.size().y + 0.01f;
}

void MyScrollRect::UpdateScrollbars(Vector2 offset) {
  if (!IsNull(m_HorizontalScrollbar)) {
    float csize = m_ContentBounds.size().x;
    // The handle shows the visible share and shrinks when content is pulled past an edge. View 200
    // and content 800 give 0.25; an offset of 40 gives (200 - 40) / 800 = 0.2. Empty content fills
    // the bar and avoids dividing by zero.
    m_HorizontalScrollbar->set_size(csize > 0 ? Mathf::Clamp01((m_ViewBounds.size().x - std::fabs(offset.x)) / csize)
                                              : 1.0f);
    m_HorizontalScrollbar->set_value(horizontalNormalizedPosition());
  }
  if (!IsNull(m_VerticalScrollbar)) {
    float csize = m_ContentBounds.size().y;
    m_VerticalScrollbar->set_size(csize > 0 ? Mathf::Clamp01((m_ViewBounds.size().y - std::fabs(offset.y)) / csize)
                                            : 1.0f);
    m_VerticalScrollbar->set_value(verticalNormalizedPosition());
  }
}

void MyScrollRect::UpdateOneScrollbarVisibility(bool needed, bool allowed, ScrollbarVisibility mode,
                                                const std::shared_ptr<Scrollbar>& bar) {
  if (IsNull(bar)) return;
  auto go = bar->gameObject();
  if (!go) return;
  // A permanent bar follows whether its axis is enabled; the two hiding modes follow whether the
  // content overflows and do not look at that flag.
  bool show = mode == ScrollbarVisibility::Permanent ? allowed : needed;
  if (go->activeSelf() != show) go->SetActive(show);
}

void MyScrollRect::UpdateScrollbarVisibility() {
  UpdateOneScrollbarVisibility(vScrollingNeeded(), m_Vertical, m_VerticalScrollbarVisibility, m_VerticalScrollbar);
  UpdateOneScrollbarVisibility(hScrollingNeeded(), m_Horizontal, m_HorizontalScrollbarVisibility,
                               m_HorizontalScrollbar);
}

// ---- layout ---------------------------------------------------------------

namespace {
std::shared_ptr<platform::ui::RectTransform> RectOf(const std::shared_ptr<platform::ui::Scrollbar>& bar) {
  if (IsNull(bar)) return nullptr;
  auto rt = std::dynamic_pointer_cast<platform::ui::RectTransform>(bar->transform());
  return IsNull(rt) ? nullptr : rt;
}
}  // namespace

// Expansion requires the view and the existing bars to be direct children of this object, since
// the layout passes size them against it. Without a viewport the view is the own rectangle, which
// is not its own child, so expansion stays off and the bars only hide.
void MyScrollRect::UpdateCachedData() {
  auto own = transform();
  m_HorizontalScrollbarRect = RectOf(m_HorizontalScrollbar);
  m_VerticalScrollbarRect = RectOf(m_VerticalScrollbar);
  auto view = viewRect();
  // A missing rectangle counts as a child.
  bool view_child = !view || view->parent() == own;
  bool h_child = !m_HorizontalScrollbarRect || m_HorizontalScrollbarRect->parent() == own;
  bool v_child = !m_VerticalScrollbarRect || m_VerticalScrollbarRect->parent() == own;
  bool all_children = view_child && h_child && v_child;
  m_HSliderExpand = all_children && m_HorizontalScrollbarRect &&
                    m_HorizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
  m_VSliderExpand = all_children && m_VerticalScrollbarRect &&
                    m_VerticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
  m_HSliderHeight = m_HorizontalScrollbarRect ? m_HorizontalScrollbarRect->rect().height : 0;
  m_VSliderWidth = m_VerticalScrollbarRect ? m_VerticalScrollbarRect->rect().width : 0;
}

void MyScrollRect::Rebuild(CanvasUpdate executing) {
  // The cached flags and sizes must be ready before SetLayoutHorizontal and UpdateScrollbarLayout
  // read them.
  if (executing == CanvasUpdate::Prelayout) UpdateCachedData();
  if (executing == CanvasUpdate::PostLayout) {
    UpdateBounds();
    // The zero offset gives the bars their unstretched size.
    UpdateScrollbars({0, 0});
    UpdatePrevData();
    // From here until OnDisable, EnsureLayoutHasRebuilt no longer forces a canvas update.
    m_HasRebuiltLayout = true;
  }
}

void MyScrollRect::SetLayoutHorizontal() {
  // Releases what the previous pass drove, so a view or bar that no longer expands is not left
  // marked as driven.
  m_Tracker.Clear();
  auto view = viewRect();
  if (!view) return;
  // Starts from the view stretched over its whole parent, as if no bars were shown. Content may
  // size itself from the view, so it is laid out again before the overflow tests.
  if (m_HSliderExpand || m_VSliderExpand) {
    m_Tracker.Add(this, view,
                  DrivenTransformProperties::Anchors | DrivenTransformProperties::SizeDelta |
                      DrivenTransformProperties::AnchoredPosition);
    view->set_anchorMin({0, 0});
    view->set_anchorMax({1, 1});
    view->set_sizeDelta({0, 0});
    view->set_anchoredPosition({0, 0});
    LayoutRebuilder::ForceRebuildLayoutImmediate(m_Content);
    UpdateRawBounds();
  }
  if (m_VSliderExpand && vScrollingNeeded()) {
    // With anchors at 0 and 1, a negative size delta is the room taken from the parent's size: a
    // bar 20 wide with spacing 5 gives -25. The content is laid out again because a narrower view
    // can change its height.
    view->set_sizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->sizeDelta().y});
    LayoutRebuilder::ForceRebuildLayoutImmediate(m_Content);
    UpdateRawBounds();
  }
  // Tested after the vertical bar has taken its width, since the narrower view may be what makes
  // the content overflow sideways.
  if (m_HSliderExpand && hScrollingNeeded()) {
    view->set_sizeDelta({view->sizeDelta().x, -(m_HSliderHeight + m_HorizontalScrollbarSpacing)});
    UpdateRawBounds();
  }
  // The horizontal bar made the view shorter, so the vertical one is needed
  // after all.
  if (m_VSliderExpand && vScrollingNeeded() && view->sizeDelta().x == 0 && view->sizeDelta().y < 0)
    view->set_sizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->sizeDelta().y});
}

void MyScrollRect::SetLayoutVertical() {
  // Runs after the horizontal pass because the bar lengths depend on the final view size.
  UpdateScrollbarLayout();
  UpdateRawBounds();
}

void MyScrollRect::UpdateScrollbarLayout() {
  auto h = IsNull(m_HorizontalScrollbarRect) ? nullptr : m_HorizontalScrollbarRect;
  auto v = IsNull(m_VerticalScrollbarRect) ? nullptr : m_VerticalScrollbarRect;
  // The horizontal bar spans the full width, less the corner taken by the vertical bar when that
  // one is needed: width 20 and spacing -3 leave a size delta of -17. Only its x properties are
  // driven, so its height and y position remain free to edit.
  if (m_VSliderExpand && h) {
    m_Tracker.Add(this, h,
                  DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMaxX |
                      DrivenTransformProperties::SizeDeltaX | DrivenTransformProperties::AnchoredPositionX);
    h->set_anchorMin({0, h->anchorMin().y});
    h->set_anchorMax({1, h->anchorMax().y});
    h->set_anchoredPosition({0, h->anchoredPosition().y});
    h->set_sizeDelta({vScrollingNeeded() ? -(m_VSliderWidth + m_VerticalScrollbarSpacing) : 0, h->sizeDelta().y});
  }
  // The same for the vertical bar along y, leaving room for the horizontal bar's height.
  if (m_HSliderExpand && v) {
    m_Tracker.Add(this, v,
                  DrivenTransformProperties::AnchorMinY | DrivenTransformProperties::AnchorMaxY |
                      DrivenTransformProperties::SizeDeltaY | DrivenTransformProperties::AnchoredPositionY);
    v->set_anchorMin({v->anchorMin().x, 0});
    v->set_anchorMax({v->anchorMax().x, 1});
    v->set_anchoredPosition({v->anchoredPosition().x, 0});
    v->set_sizeDelta({v->sizeDelta().x, hScrollingNeeded() ? -(m_HSliderHeight + m_HorizontalScrollbarSpacing) : 0});
  }
}

void MyScrollRect::EnsureLayoutHasRebuilt() {
  // Forces the first layout when a position is needed early. The registry check prevents starting
  // a canvas update from inside a layout rebuild.
  if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout()) platform::ui::Canvas::ForceUpdateCanvases();
}

void MyScrollRect::SetDirty() {
  if (!IsActive()) return;
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void MyScrollRect::SetDirtyCaching() {
  if (!IsActive()) return;
  // Registering brings a Rebuild call, whose Prelayout step refreshes the cached bar rectangles
  // and expand flags. SetDirty only marks the layout, so changes to bars, viewport or visibility
  // need this form.
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(SelfElement());
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// ---- enable and disable ---------------------------------------------------

void MyScrollRect::OnEnable() {
  UIBehaviour::OnEnable();
  // Restores the listeners removed by OnDisable; ListenTo drops an existing one first, so a bar
  // assigned while disabled is not registered twice.
  ListenTo(m_HorizontalScrollbar, 0);
  ListenTo(m_VerticalScrollbar, 1);
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(SelfElement());
  SetDirty();
}

void MyScrollRect::OnDisable() {
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  StopListening(m_HorizontalScrollbar);
  StopListening(m_VerticalScrollbar);
  m_Dragging = false;
  m_Scrolling = false;
  // The next position request after re-enabling must force a fresh layout, as the old bounds may
  // no longer hold.
  m_HasRebuiltLayout = false;
  m_Tracker.Clear();
  m_Velocity = {0, 0};
  // Marks the layout directly because SetDirty does nothing when IsActive is false, for example
  // without content.
  if (auto rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
  UIBehaviour::OnDisable();
}

}  // namespace App
