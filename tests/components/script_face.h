#pragma once
// The engine's script face for the binding tests, with stand-ins for the
// UI classes that the component bindings build on.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/lua/registry.h"
#include "platform/lua/wrap_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/raycaster.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"

namespace components_test {

inline void WrapScriptFace(platform::lua::Registry& r) {
  namespace engine = platform::engine;
  namespace ui = platform::ui;
  platform::lua::WrapEngine(r);
  // The engine's UI classes have no script face yet: just what a script
  // needs to put a hit area under a canvas and read the event data.
  r.cls<ui::RectTransform>("OstrelEngine.UI.RectTransform").base<engine::Transform>().component();
  r.cls<ui::UIBehaviour>("OstrelEngine.UI.UIBehaviour").base<engine::Behaviour>();
  r.cls<ui::Canvas>("OstrelEngine.UI.Canvas").base<ui::UIBehaviour>().component();
  r.cls<ui::GraphicRaycaster>("OstrelEngine.UI.GraphicRaycaster").base<ui::UIBehaviour>().component();
  r.cls<ui::Graphic>("OstrelEngine.UI.Graphic")
      .base<ui::UIBehaviour>()
      .prop("raycastTarget", [](const ui::Graphic& g) { return g.raycastTarget(); });
  r.cls<ui::Image>("OstrelEngine.UI.Image").base<ui::Graphic>().component();
  r.cls<ui::EventTrigger>("OstrelEngine.UI.EventTrigger").base<engine::Behaviour>();
  r.cls<ui::BaseEventData>("OstrelEngine.UI.BaseEventData");
  r.cls<ui::PointerEventData>("OstrelEngine.UI.PointerEventData")
      .base<ui::BaseEventData>()
      .prop("clickCount", [](const ui::PointerEventData& d) { return d.clickCount; });
  r.cls<ui::AxisEventData>("OstrelEngine.UI.AxisEventData").base<ui::BaseEventData>();
}

}  // namespace components_test
