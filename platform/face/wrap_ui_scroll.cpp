#include <memory>

#include "platform/engine/math.h"
#include "platform/face/wrap_ui.h"
#include "platform/face/wrap_ui_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"

namespace platform::face {

using namespace platform::lua;

namespace {

using engine::Vector2;
using ui::ScrollRect;
using ScrollRectEvent = ScrollRect::ScrollRectEvent;

// The scroll view's own event object, shared with it (an aliasing handle),
// so listeners added by scripts reach the real one.
std::shared_ptr<ScrollRectEvent> ValueChangedOf(const std::shared_ptr<ScrollRect>& s) {
  return std::shared_ptr<ScrollRectEvent>(s, &s->onValueChanged());
}

using ui::Scrollbar;
using ScrollEvent = Scrollbar::ScrollEvent;

std::shared_ptr<ScrollEvent> ScrollbarValueChangedOf(const std::shared_ptr<Scrollbar>& s) {
  return std::shared_ptr<ScrollEvent>(s, &s->onValueChanged());
}

}  // namespace

void WrapUIScroll(Registry& r) {
  WrapUIEventMembers(r.cls<ScrollRectEvent>("OstrelEngine.UI.ScrollRect.ScrollRectEvent")
                         .summary("The event object told of a scroll view's position changes."));

  r.enumeration<ScrollRect::MovementType>("OstrelEngine.UI.ScrollRect.MovementType")
      .summary("How a scroll view's content behaves at its edges.")
      .value("Unrestricted", ScrollRect::MovementType::Unrestricted)
      .value("Elastic", ScrollRect::MovementType::Elastic)
      .value("Clamped", ScrollRect::MovementType::Clamped);

  r.cls<ScrollRect>("OstrelEngine.UI.ScrollRect")
      .summary("A scroll view: content dragged and scrolled inside a viewport.")
      .base<ui::UIBehaviour>()
      .component()
      .prop("content", &ScrollRect::content, &ScrollRect::set_content)
      .prop("viewport", &ScrollRect::viewport, &ScrollRect::set_viewport)
      .prop("horizontal", &ScrollRect::horizontal, &ScrollRect::set_horizontal)
      .prop("vertical", &ScrollRect::vertical, &ScrollRect::set_vertical)
      .prop("movementType", &ScrollRect::movementType, &ScrollRect::set_movementType)
      .prop("elasticity", &ScrollRect::elasticity, &ScrollRect::set_elasticity)
      .prop("inertia", &ScrollRect::inertia, &ScrollRect::set_inertia)
      .prop("decelerationRate", &ScrollRect::decelerationRate, &ScrollRect::set_decelerationRate)
      .prop("scrollSensitivity", &ScrollRect::scrollSensitivity, &ScrollRect::set_scrollSensitivity)
      .prop("velocity", &ScrollRect::velocity, &ScrollRect::set_velocity)
      .prop("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::set_normalizedPosition)
      .prop("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
            &ScrollRect::set_horizontalNormalizedPosition)
      .prop("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
            &ScrollRect::set_verticalNormalizedPosition)
      .prop("onValueChanged", &ValueChangedOf)
      .method("StopMovement", &ScrollRect::StopMovement);

  r.enumeration<ui::CanvasUpdate>("OstrelEngine.UI.CanvasUpdate")
      .summary("The steps of a canvas update.")
      .value("Prelayout", ui::CanvasUpdate::Prelayout)
      .value("Layout", ui::CanvasUpdate::Layout)
      .value("PostLayout", ui::CanvasUpdate::PostLayout)
      .value("PreRender", ui::CanvasUpdate::PreRender)
      .value("LatePreRender", ui::CanvasUpdate::LatePreRender);

  WrapUIEventMembers(r.cls<ScrollEvent>("OstrelEngine.UI.Scrollbar.ScrollEvent")
                         .summary("The event object told of a scrollbar's value changes."));

  r.enumeration<Scrollbar::Direction>("OstrelEngine.UI.Scrollbar.Direction")
      .summary("The directions a scrollbar runs in.")
      .value("LeftToRight", Scrollbar::Direction::LeftToRight)
      .value("RightToLeft", Scrollbar::Direction::RightToLeft)
      .value("BottomToTop", Scrollbar::Direction::BottomToTop)
      .value("TopToBottom", Scrollbar::Direction::TopToBottom);

  r.cls<Scrollbar>("OstrelEngine.UI.Scrollbar")
      .summary("A scrollbar: a handle dragged along a track.")
      .base<ui::UIBehaviour>()
      .component()
      .prop("size", &Scrollbar::size, &Scrollbar::set_size)
      .prop("value", &Scrollbar::value, &Scrollbar::set_value)
      .prop("direction", &Scrollbar::direction, &Scrollbar::set_direction)
      .prop("onValueChanged", &ScrollbarValueChangedOf)
      .method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify);
}

}  // namespace platform::face
