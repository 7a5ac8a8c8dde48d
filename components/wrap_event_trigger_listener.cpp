/*
 * Binds EventTriggerListener to scripts on top of the UI's EventTrigger. The pointer, drag,
 * scroll, selection, move, submit and cancel handlers become script methods, so a script can also
 * call them directly. GetListener, HasListener and RemoveListener are bound as static functions,
 * called on the class and not on an instance. The through flag is exposed as a field and onEvent
 * as an event, which is where scripts attach their callbacks.
 */
#include "components/event_trigger_listener.h"
#include "components/wrap_components.h"
#include "platform/lua/registry.h"

namespace App {

void WrapEventTriggerListener(platform::lua::Registry& r) {
  using T = EventTriggerListener;
  r.cls<T>("App.EventTriggerListener")
      .summary("UI event listener of a scene object: script callbacks for clicks, drags, scrolls and selection, with "
               "the pass-through rule.")
      .base<platform::ui::EventTrigger>()
      .ctor<>()
      .component()
      .method("OnPointerEnter", &T::OnPointerEnter)
      .method("OnPointerExit", &T::OnPointerExit)
      .method("OnPointerDown", &T::OnPointerDown)
      .method("OnPointerUp", &T::OnPointerUp)
      .method("OnPointerClick", &T::OnPointerClick)
      .method("OnInitializePotentialDrag", &T::OnInitializePotentialDrag)
      .method("OnBeginDrag", &T::OnBeginDrag)
      .method("OnDrag", &T::OnDrag)
      .method("OnEndDrag", &T::OnEndDrag)
      .method("OnDrop", &T::OnDrop)
      .method("OnScroll", &T::OnScroll)
      .method("OnUpdateSelected", &T::OnUpdateSelected)
      .method("OnSelect", &T::OnSelect)
      .method("OnDeselect", &T::OnDeselect)
      .method("OnMove", &T::OnMove)
      .method("OnSubmit", &T::OnSubmit)
      .method("OnCancel", &T::OnCancel)
      .staticMethod("GetListener", &T::GetListener)
      .staticMethod("HasListener", &T::HasListener)
      .staticMethod("RemoveListener", &T::RemoveListener)
      .field("through", &T::through)
      .event("onEvent", &T::onEvent);
}

}  // namespace App
