#include "components/wrap_components.h"
#include "platform/lua/registry.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_behaviour.h"

namespace App {

// Only the class chain; declarations of the same classes under the same
// names by the UI's own script face merge with these.
void WrapUIBases(platform::lua::Registry& r) {
  namespace ui = platform::ui;
  r.cls<ui::UIBehaviour>("OstrelEngine.UI.UIBehaviour").base<platform::engine::Behaviour>();
  r.cls<ui::Graphic>("OstrelEngine.UI.Graphic").base<ui::UIBehaviour>();
  r.cls<ui::EventTrigger>("OstrelEngine.UI.EventTrigger").base<platform::engine::Behaviour>();
  r.cls<ui::BaseEventData>("OstrelEngine.UI.BaseEventData");
  r.cls<ui::PointerEventData>("OstrelEngine.UI.PointerEventData").base<ui::BaseEventData>();
  r.cls<ui::AxisEventData>("OstrelEngine.UI.AxisEventData").base<ui::BaseEventData>();
}

}  // namespace App
