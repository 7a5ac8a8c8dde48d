/*
 * Registers a scroll view for scripts, together with the event class and the two enumerations its
 * properties use. Nearly all members are bound straight to C++ methods and accessors. The
 * exception is onValueChanged, because the event lives inside the component: reading it goes
 * through an adapter that returns a handle to that inner event, and assigning it goes through a
 * lambda that rejects a null handle and passes the event on by reference.
 */
#include <memory>
#include <stdexcept>

#include "components/my_scroll_rect.h"
#include "components/wrap_components.h"
#include "platform/face/wrap_ui_event.h"
#include "platform/lua/registry.h"
#include "platform/ui/event_data.h"

namespace App {

using platform::engine::Vector2;
using ScrollRectEvent = MyScrollRect::ScrollRectEvent;

namespace {

// The component's own event object (an aliasing handle), so listeners added
// by scripts reach the one it raises.
std::shared_ptr<ScrollRectEvent> ValueChangedOf(const std::shared_ptr<MyScrollRect>& s) {
  // The handle shares ownership with the scroll view but points at its event, so a script that
  // holds only the event still keeps the whole component object in memory. A shared_ptr made from
  // the event's address alone would try to delete a part of the component when its count reached
  // zero. The scroll view is dereferenced here, so s must not be null.
  return std::shared_ptr<ScrollRectEvent>(s, &s->onValueChanged());
}

}  // namespace

// The supporting types are declared first and the component last; a new property with a type of
// its own needs that type bound here too.
void WrapMyScrollRect(platform::lua::Registry& r) {
  using T = MyScrollRect;
  // The constructor lets scripts build an event of their own, which they can then assign to
  // onValueChanged.
  platform::face::WrapUIEventMembers(r.cls<ScrollRectEvent>("OstrelEngine.UI.MyScrollRect.ScrollRectEvent")
                                         .summary("The event object told of the scroll view's position changes.")
                                         .ctor<>());

  // Names are paired with the enumerators rather than with numbers, so reordering the C++
  // enumeration does not attach a name to the wrong mode.
  r.enumeration<T::MovementType>("OstrelEngine.UI.MyScrollRect.MovementType")
      .summary("How the scroll view's content behaves at its edges.")
      .value("Unrestricted", T::MovementType::Unrestricted)
      .value("Elastic", T::MovementType::Elastic)
      .value("Clamped", T::MovementType::Clamped);
  // One enumeration serves both the horizontal and the vertical visibility property. An enumerator
  // added in C++ has no script name until it is listed here.
  r.enumeration<T::ScrollbarVisibility>("OstrelEngine.UI.MyScrollRect.ScrollbarVisibility")
      .summary("When the scroll view shows its scrollbars.")
      .value("Permanent", T::ScrollbarVisibility::Permanent)
      .value("AutoHide", T::ScrollbarVisibility::AutoHide)
      .value("AutoHideAndExpandViewport", T::ScrollbarVisibility::AutoHideAndExpandViewport);

  // A prop with two accessors can be read and assigned. The entries from minWidth to
  // layoutPriority pass a getter only, so no setter is bound for these layout values.
  r.cls<T>("OstrelEngine.UI.MyScrollRect")
      .summary("The shell's scroll view: a scroll rect with a drag factor and scrollbars.")
      .base<platform::ui::UIBehaviour>()
      .ctor<>()
      .component()
      .method("Rebuild", &T::Rebuild)
      .method("LayoutComplete", &T::LayoutComplete)
      .method("GraphicUpdateComplete", &T::GraphicUpdateComplete)
      .method("IsActive", &T::IsActive)
      .method("StopMovement", &T::StopMovement)
      .method("OnScroll", &T::OnScroll)
      .method("OnInitializePotentialDrag", &T::OnInitializePotentialDrag)
      .method("OnBeginDrag", &T::OnBeginDrag)
      .method("OnEndDrag", &T::OnEndDrag)
      .method("OnDrag", &T::OnDrag)
      .method("CalculateLayoutInputHorizontal", &T::CalculateLayoutInputHorizontal)
      .method("CalculateLayoutInputVertical", &T::CalculateLayoutInputVertical)
      .method("SetLayoutHorizontal", &T::SetLayoutHorizontal)
      .method("SetLayoutVertical", &T::SetLayoutVertical)
      .prop("content", &T::content, &T::set_content)
      .prop("horizontal", &T::horizontal, &T::set_horizontal)
      .prop("vertical", &T::vertical, &T::set_vertical)
      .prop("movementType", &T::movementType, &T::set_movementType)
      .prop("elasticity", &T::elasticity, &T::set_elasticity)
      .prop("inertia", &T::inertia, &T::set_inertia)
      .prop("decelerationRate", &T::decelerationRate, &T::set_decelerationRate)
      .prop("scrollFactor", &T::scrollFactor, &T::set_scrollFactor)
      .prop("scrollSensitivity", &T::scrollSensitivity, &T::set_scrollSensitivity)
      .prop("viewport", &T::viewport, &T::set_viewport)
      .prop("horizontalScrollbar", &T::horizontalScrollbar, &T::set_horizontalScrollbar)
      .prop("verticalScrollbar", &T::verticalScrollbar, &T::set_verticalScrollbar)
      .prop("horizontalScrollbarVisibility", &T::horizontalScrollbarVisibility, &T::set_horizontalScrollbarVisibility)
      .prop("verticalScrollbarVisibility", &T::verticalScrollbarVisibility, &T::set_verticalScrollbarVisibility)
      .prop("horizontalScrollbarSpacing", &T::horizontalScrollbarSpacing, &T::set_horizontalScrollbarSpacing)
      .prop("verticalScrollbarSpacing", &T::verticalScrollbarSpacing, &T::set_verticalScrollbarSpacing)
      .prop("onValueChanged", &ValueChangedOf,
            [](T& self, const std::shared_ptr<ScrollRectEvent>& ev) {
              // Stops a null handle before it is dereferenced below. As the throw comes before the
              // setter, a refused assignment leaves the component with the event it had.
              if (!ev) throw std::runtime_error("onValueChanged must be a ScrollRectEvent");
              // The setter gets the object by reference and not the shared handle, so this call
              // hands over no ownership.
              self.set_onValueChanged(*ev);
            })
      .prop("velocity", &T::velocity, &T::set_velocity)
      .prop("normalizedPosition", &T::normalizedPosition, &T::set_normalizedPosition)
      .prop("horizontalNormalizedPosition", &T::horizontalNormalizedPosition, &T::set_horizontalNormalizedPosition)
      .prop("verticalNormalizedPosition", &T::verticalNormalizedPosition, &T::set_verticalNormalizedPosition)
      .prop("minWidth", &T::minWidth)
      .prop("preferredWidth", &T::preferredWidth)
      .prop("flexibleWidth", &T::flexibleWidth)
      .prop("minHeight", &T::minHeight)
      .prop("preferredHeight", &T::preferredHeight)
      .prop("flexibleHeight", &T::flexibleHeight)
      .prop("layoutPriority", &T::layoutPriority);
}

}  // namespace App
