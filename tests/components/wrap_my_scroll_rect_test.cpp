/*
 * Drives a MyScrollRect with a vertical scrollbar from a Lua script and checks the outcome from
 * C++. The fixture pairs a 30 fps player with a Lua environment that has the component faces
 * installed. The script builds the objects and sets the scroll position, one player step lets the
 * components run, and then the globals the script left behind are read back through Eval.
 */
#include <gtest/gtest.h>

#include "components/wrap_components.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_update_registry.h"
#include "tests/components/script_face.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

namespace engine = platform::engine;
namespace ui = platform::ui;

class ScriptScrollRect : public ::testing::Test {
 protected:
  ScriptScrollRect() : player(engine::PlayerSettings{.fps = 30}) {
    engine::Log::SetStderr(false);
    ui::CanvasUpdateRegistry::Install(player);
    ui::Canvas::SetScreenSize({800, 600});
    components_test::InstallComponentFaces(env);
  }
  // The body runs before the members are destroyed, so the scene goes while player, env and the
  // registry still exist. env is declared last and is therefore destroyed first; without the
  // explicit call, scene objects could outlive the Lua state their listeners belong to.
  ~ScriptScrollRect() override {
    player.DestroyScene();
    ui::CanvasUpdateRegistry::Clear();
  }
  engine::Player player;
  platform::lua::Env env;
};

// A script builds a scroll view with a scrollbar under OstrelEngine.UI,
// listens to it and moves it.
TEST_F(ScriptScrollRect, ScriptsBuildAndDriveIt) {
  // Names without local (s, got, layout, kinds, fresh, theBar) become globals, which is what lets
  // the later Eval chunks reach them.
  env.DoString(R"(
    local UI = OstrelEngine.UI
    local function rect(name, parent, w, h)
      local go = OstrelEngine.GameObject(name)
      local rt = go:AddComponent(UI.RectTransform)
      if parent then rt:SetParent(parent.transform, false) end
      rt.anchorMin = OstrelEngine.Vector2(0, 1)
      rt.anchorMax = OstrelEngine.Vector2(0, 1)
      rt.pivot = OstrelEngine.Vector2(0, 1)
      rt.sizeDelta = OstrelEngine.Vector2(w, h)
      rt.anchoredPosition = OstrelEngine.Vector2(0, 0)
      return go, rt
    end
    local view = rect("view", nil, 400, 400)
    local _, content = rect("content", view, 400, 1000)
    local bar = rect("bar", view, 20, 400):AddComponent(UI.Scrollbar)
    s = view:AddComponent(UI.MyScrollRect)
    s.content = content
    s.horizontal = false
    s.scrollFactor = 2
    s.movementType = UI.MyScrollRect.MovementType.Clamped
    s.verticalScrollbar = bar
    s.verticalScrollbarVisibility = UI.MyScrollRect.ScrollbarVisibility.AutoHide
    got = nil
    s.onValueChanged:AddListener(function(v) got = v.y end)
    s.verticalNormalizedPosition = 0.5
    layout = s.minWidth == -1 and s.preferredHeight == -1 and s.layoutPriority == -1
    kinds = UI.MyScrollRect.ScrollbarVisibility.AutoHideAndExpandViewport == 2
    fresh = UI.MyScrollRect.ScrollRectEvent():GetListenerCount() == 0
    theBar = bar
  )");
  player.Step();
  using platform::lua::testing::Eval;
  EXPECT_TRUE(Eval<bool>(env, "layout and kinds and fresh and s:IsActive()"));
  EXPECT_NEAR(Eval<double>(env, "got"), 0.5, 1e-5);
  EXPECT_NEAR(Eval<double>(env, "theBar.value"), 0.5, 1e-5);
  // The bar's size is the visible share of the content: a view 400 high over content 1000 high
  // gives 0.4.
  EXPECT_NEAR(Eval<double>(env, "theBar.size"), 0.4, 1e-5);
  EXPECT_EQ(Eval<double>(env, "s.scrollFactor"), 2);
  env.DoString("s:Rebuild(OstrelEngine.UI.CanvasUpdate.PostLayout) s:SetLayoutHorizontal() s:SetLayoutVertical()");
}

}  // namespace
