/*
 * Drives the listener binding from Lua over a live UI scene. Scripts build the objects and add
 * handlers, the fixture injects pointer actions and steps the player, and the handlers' records
 * are read back through Eval. The listener is also reached from C++, to show that both sides work
 * on the same component. The scene has to be destroyed while the Lua state is still alive, since
 * its listeners hold script functions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components/blank_node.h"
#include "components/event_trigger_listener.h"
#include "components/wrap_components.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_module.h"
#include "tests/components/script_face.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using platform::lua::Env;
using platform::lua::testing::Eval;
namespace engine = platform::engine;
namespace ui = platform::ui;

class ScriptListener : public ::testing::Test {
 protected:
  ScriptListener() : player(engine::PlayerSettings{.fps = 30}) {
    engine::Log::SetStderr(false);
    ui::CanvasUpdateRegistry::Install(player);
    ui::Canvas::SetScreenSize({800, 600});
    components_test::InstallComponentFaces(env);
    auto es = engine::GameObject::Create("EventSystem");
    es->AddComponent<ui::EventSystem>();
    input = es->AddComponent<ui::InputModule>();
  }
  // The body runs before the members are destroyed, so the listeners release their Lua functions
  // while env still exists. Left to the members, env would go before player.
  ~ScriptListener() override {
    player.DestroyScene();
    ui::CanvasUpdateRegistry::Clear();
  }
  void Click(engine::Vector2 at) {
    input->Inject(ui::InputAction::Down(at));
    input->Inject(ui::InputAction::Up(at));
    player.Step();
  }

  engine::Player player;
  Env env;
  std::shared_ptr<ui::InputModule> input;
};

TEST_F(ScriptListener, ScriptBuildsAHitAreaUnderACanvasAndHearsTheClick) {
  // A 100 x 100 rectangle centred in the screen-sized canvas.
  env.DoString(R"(
    local canvas = OstrelEngine.GameObject("canvas")
    canvas:AddComponent(OstrelEngine.UI.RectTransform)
    canvas:AddComponent(OstrelEngine.UI.Canvas)
    canvas:AddComponent(OstrelEngine.UI.GraphicRaycaster)
    button = OstrelEngine.GameObject("button")
    button:AddComponent(OstrelEngine.UI.RectTransform)
    button.transform:SetParent(canvas.transform, false)
    hit = button:AddComponent(App.BlankNode)
    listener = App.EventTriggerListener.GetListener(button)
    got = {}
    handler = function(go, name, data)
      got[#got + 1] = go.name .. ":" .. name
      if name == "onPointerClick" then clicks = data.clickCount end
    end
    listener.onEvent:Add(handler)
  )");
  EXPECT_TRUE(Eval<bool>(env, "hit.raycastTarget"));
  EXPECT_TRUE(Eval<bool>(env, "App.EventTriggerListener.HasListener(button)"));
  // Asking again returns the very same script handle, not a second listener or a new wrapper for
  // the first.
  EXPECT_TRUE(Eval<bool>(env, "rawequal(App.EventTriggerListener.GetListener(button), listener)"));
  EXPECT_FALSE(Eval<bool>(env, "listener.through"));
  env.DoString("listener.through = true");
  auto button = engine::GameObject::Find("button");
  ASSERT_TRUE(button);
  // The value set by the script is read from the C++ component, so the property writes through to
  // the field.
  EXPECT_TRUE(button->GetComponent<App::EventTriggerListener>()->through);
  // One frame passes before the click, so the canvas update has run once with the new objects.
  player.Step();

  // The centre of the 800 x 600 screen is inside the hit area, which covers x 350 to 450 and y 250
  // to 350.
  Click({400, 300});
  // Scripts tell events apart by these exact strings, including the capital O that OnPointerEnter
  // has and the others lack. Even a click without movement announces a possible drag, between the
  // down and the up.
  EXPECT_EQ(Eval<std::string>(env, "table.concat(got, ' ')"),
            "button:OnPointerEnter button:onPointerDown button:onInitializePotentialDrag button:onPointerUp "
            "button:onPointerClick");
  EXPECT_EQ(Eval<int>(env, "clicks"), 1);

  // Removed by passing the same function again.
  env.DoString("got = {}; listener.onEvent:Remove(handler)");
  Click({400, 300});
  EXPECT_EQ(Eval<int>(env, "#got"), 0);

  EXPECT_TRUE(Eval<bool>(env, "App.EventTriggerListener.RemoveListener(button)"));
  // The component is looked for again only after a step, when a removal left to the end of the
  // frame is done too.
  player.Step();
  EXPECT_FALSE(Eval<bool>(env, "App.EventTriggerListener.HasListener(button)"));
}

TEST_F(ScriptListener, ScriptCallsAHandlerByHand) {
  env.DoString(R"(
    local go = OstrelEngine.GameObject("solo")
    listener = App.EventTriggerListener.GetListener(go)
    listener.onEvent:Add(function(g, name) last = name end)
  )");
  auto data = std::make_shared<ui::BaseEventData>();
  lua_State* L = env.L();
  lua_getglobal(L, "listener");
  // The value is fetched before the pop, and the shared pointer then keeps the listener alive
  // without the stack slot.
  auto listener = platform::lua::Get<std::shared_ptr<App::EventTriggerListener>>(L, -1);
  lua_pop(L, 1);
  // Called directly, without an event system or a pointer: the listener passes the event on under
  // the name "onSubmit".
  listener->OnSubmit(*data);
  EXPECT_EQ(Eval<std::string>(env, "last"), "onSubmit");
}

}  // namespace
