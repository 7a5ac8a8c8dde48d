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
#include "platform/ui/graphic.h"
#include "platform/ui/raycaster.h"
#include "platform/ui/rect_transform.h"

namespace components_test {

inline void WrapScriptFace(platform::lua::Registry& r) {
  namespace engine = platform::engine;
  namespace ui = platform::ui;
  platform::lua::WrapEngine(r);
  // The UI classes a script needs to put a hit area under a canvas, which
  // the UI has no script face for yet. Their bases come with the component
  // bindings (App::WrapUIBases).
  r.cls<ui::RectTransform>("OstrelEngine.UI.RectTransform").base<engine::Transform>().component();
  r.cls<ui::Canvas>("OstrelEngine.UI.Canvas").base<ui::UIBehaviour>().component();
  r.cls<ui::GraphicRaycaster>("OstrelEngine.UI.GraphicRaycaster").base<ui::UIBehaviour>().component();
  r.cls<ui::Graphic>("OstrelEngine.UI.Graphic").prop("raycastTarget", [](const ui::Graphic& g) {
    return g.raycastTarget();
  });
  r.cls<ui::Image>("OstrelEngine.UI.Image").base<ui::Graphic>().component();
  r.cls<ui::PointerEventData>("OstrelEngine.UI.PointerEventData").prop("clickCount", [](const ui::PointerEventData& d) {
    return d.clickCount;
  });
}

}  // namespace components_test
