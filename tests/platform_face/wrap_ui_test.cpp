#include "platform/face/wrap_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/face/wrap_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_module.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using namespace platform;
using namespace platform::lua;
using namespace platform::face;
using lua::testing::ErrorOf;
using lua::testing::Eval;

// Hands the event data of a few kinds to a script function, as a script
// component of the game would receive it.
struct Probe : engine::Behaviour,
               ui::IPointerDownHandler,
               ui::IPointerClickHandler,
               ui::IBeginDragHandler,
               ui::ISelectHandler,
               ui::IMoveHandler {
  Function handler;
  void OnPointerDown(ui::PointerEventData& d) override { Tell("down", d); }
  void OnPointerClick(ui::PointerEventData& d) override { Tell("click", d); }
  void OnBeginDrag(ui::PointerEventData& d) override { Tell("beginDrag", d); }
  void OnSelect(ui::BaseEventData& d) override { Tell("select", d); }
  void OnMove(ui::AxisEventData& d) override { Tell("move", d); }
  template <class D>
  void Tell(const char* name, D& d) {
    if (handler) handler.Call<void>(std::string(name), d);
  }
};

class WrapUITest : public ::testing::Test {
 protected:
  WrapUITest() : player(engine::PlayerSettings{.fps = 30}) { ui::CanvasUpdateRegistry::Install(player); }

  void SetUp() override {
    engine::Log::SetStderr(false);
    ui::Canvas::SetScreenSize({800, 600});
    WrapEngine(r);
    WrapUI(r);
    r.cls<Probe>("Test.Probe").base<engine::Behaviour>().component().field("handler", &Probe::handler);
    r.Install(env);
    // The scene a game script builds: a canvas with its raycaster and an
    // image 200 x 80 at (100, 50) from the bottom-left corner.
    env.DoString(R"(
      UI, V2 = OstrelEngine.UI, OstrelEngine.Vector2
      canvasGo = OstrelEngine.GameObject("canvas")
      plain = canvasGo.transform
      canvasRt = canvasGo:AddComponent(UI.RectTransform)
      canvas = canvasGo:AddComponent(UI.Canvas)
      raycaster = canvasGo:AddComponent(UI.GraphicRaycaster)
      button = OstrelEngine.GameObject("button")
      rt = button:AddComponent(UI.RectTransform)
      rt:SetParent(canvasRt, false)
      rt.anchorMin = V2(0, 0)
      rt.anchorMax = V2(0, 0)
      rt.pivot = V2(0, 0)
      rt.sizeDelta = V2(200, 80)
      rt.anchoredPosition = V2(100, 50)
      image = button:AddComponent(UI.Image)
    )");
  }
  void TearDown() override {
    player.DestroyScene();
    ui::CanvasUpdateRegistry::Clear();
    ui::Canvas::SetScreenSize({1280, 720});
  }
  // An event system with its input module, made by the host in a run.
  std::shared_ptr<ui::InputModule> AddInput() {
    auto go = engine::GameObject::Create("EventSystem");
    go->AddComponent<ui::EventSystem>();
    return go->AddComponent<ui::InputModule>();
  }

  engine::Player player;
  Registry r;
  Env env;
};

TEST_F(WrapUITest, InstallsOverTheEngineFace) { EXPECT_EQ(r.Problems(), std::vector<std::string>{}); }

TEST_F(WrapUITest, ScriptBuildsACanvasAndAnImage) {
  // The rect transform took the plain transform's place.
  EXPECT_TRUE(Eval<bool>(env, "rawequal(canvasGo.transform, canvasRt) and rawequal(button.transform, rt)"));
  EXPECT_EQ(Eval<std::string>(env, "tostring(plain)"), "null");
  EXPECT_TRUE(Eval<bool>(env, "rt.parent == canvasRt and canvasRt.childCount == 1"));
  EXPECT_TRUE(Eval<bool>(env, "button:AddComponent(UI.RectTransform) == nil")) << "one transform per object";

  EXPECT_TRUE(Eval<bool>(env, "rt.sizeDelta == V2(200, 80) and rt.anchoredPosition == V2(100, 50)"));
  EXPECT_TRUE(Eval<bool>(env, "rt.pivot == V2(0, 0) and rt.anchorMin == V2(0, 0) and rt.anchorMax == V2(0, 0)"));
  EXPECT_TRUE(Eval<bool>(env, "rt.offsetMin == V2(100, 50) and rt.offsetMax == V2(300, 130)"));
  env.DoString("rt:SetSizeWithCurrentAnchors(UI.RectTransform.Axis.Vertical, 90)");
  EXPECT_TRUE(Eval<bool>(env, "rt.sizeDelta == V2(200, 90)"));
  auto button = engine::GameObject::Find("button");
  ASSERT_TRUE(button);
  auto cppRt = std::dynamic_pointer_cast<ui::RectTransform>(button->transform());
  ASSERT_TRUE(cppRt);
  EXPECT_EQ(cppRt->sizeDelta(), (engine::Vector2{200, 90}));

  // The root canvas covers the screen, so world x and y are screen pixels.
  player.Step();
  EXPECT_TRUE(Eval<bool>(env, "canvasRt.sizeDelta == V2(800, 600)"));
  EXPECT_EQ(cppRt->position(), (engine::Vector3{100, 50, 0}));
  EXPECT_TRUE(Eval<bool>(env, "canvas.isRootCanvas and canvas.rootCanvas == canvas"));
  EXPECT_EQ(Eval<int>(env, "canvas.renderMode"), Eval<int>(env, "UI.RenderMode.ScreenSpaceOverlay"));
  env.DoString("canvas.sortingOrder = 3");
  EXPECT_EQ(engine::GameObject::Find("canvas")->GetComponent<ui::Canvas>()->sortingOrder(), 3);

  EXPECT_TRUE(Eval<bool>(env, "image.canvas == canvas and raycaster.canvas == canvas"));
  EXPECT_TRUE(Eval<bool>(env, "image.rectTransform == rt and image.gameObject == button"));
  EXPECT_TRUE(Eval<bool>(env, "button:GetComponent(UI.Graphic) == image and image:IsActive()"));
  EXPECT_TRUE(Eval<bool>(env, "image.raycastTarget and image.color == OstrelEngine.Color.white"));
  env.DoString("image.color = OstrelEngine.Color(1, 0, 0, 0.5); image.raycastTarget = false");
  auto img = button->GetComponent<ui::Image>();
  EXPECT_EQ(img->color(), (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_FALSE(img->raycastTarget());

  // Wrong values and read-only members are script errors naming the member.
  EXPECT_NE(ErrorOf(env, "rt.sizeDelta = 3").find("bad value for 'OstrelEngine.UI.RectTransform.sizeDelta'"),
            std::string::npos);
  EXPECT_NE(ErrorOf(env, "canvas.renderMode = 0").find("'OstrelEngine.UI.Canvas.renderMode' is read-only"),
            std::string::npos);
  env.DoString("OstrelEngine.Object.DestroyImmediate(button)");
  EXPECT_TRUE(Eval<bool>(env, "image:IsDestroyed()"));
  EXPECT_NE(ErrorOf(env, "return image.color").find("has been destroyed"), std::string::npos);
}

TEST_F(WrapUITest, EventDataReachesScriptHandlers) {
  auto input = AddInput();
  env.DoString(R"(
    got = {}
    probe = button:AddComponent(Test.Probe)
    probe.handler = function(name, d)
      local e = {name = name, data = d}
      if name ~= "select" and name ~= "move" then
        e.pos = d.position
        e.press = d.pressPosition
        e.button = d.button
        e.clicks = d.clickCount
        e.dragging = d.dragging
        e.hit = d.pointerCurrentRaycast.gameObject
        e.pressed = d.pointerPress
        e.entered = d.pointerEnter
      end
      got[#got + 1] = e
    end
  )");
  player.Step();
  input->Inject(ui::InputAction::Down({150, 90}));
  input->Inject(ui::InputAction::Up({150, 90}));
  player.Step();

  ASSERT_EQ(Eval<int>(env, "#got"), 2);
  EXPECT_EQ(Eval<std::string>(env, "got[1].name .. ' ' .. got[2].name"), "down click");
  EXPECT_TRUE(Eval<bool>(env, "got[2].pos == V2(150, 90) and got[2].press == V2(150, 90)"));
  EXPECT_TRUE(Eval<bool>(env, "got[2].button == UI.PointerEventData.InputButton.Left"));
  EXPECT_EQ(Eval<int>(env, "got[2].clicks"), 1);
  EXPECT_FALSE(Eval<bool>(env, "got[2].dragging"));
  EXPECT_TRUE(Eval<bool>(env, "got[1].hit == button and got[2].pressed == button and got[2].entered == button"));
  // The module's own data object, the same userdata in every call.
  EXPECT_TRUE(Eval<bool>(env, "rawequal(got[1].data, got[2].data)"));
  EXPECT_TRUE(Eval<bool>(env, "got[2].data.eventSystem == UI.EventSystem.current"));

  // Selection from the script, then a navigation step to the selected one.
  env.DoString("got = {}; UI.EventSystem.current:SetSelectedGameObject(button)");
  EXPECT_TRUE(Eval<bool>(env, "UI.EventSystem.current.currentSelectedGameObject == button"));
  ASSERT_EQ(Eval<int>(env, "#got"), 1);
  EXPECT_TRUE(Eval<bool>(env, "got[1].name == 'select' and got[1].data.selectedObject == button"));
  input->Inject(ui::InputAction::Navigate(ui::MoveDirection::Right));
  player.Step();
  ASSERT_EQ(Eval<int>(env, "#got"), 2);
  EXPECT_TRUE(Eval<bool>(env, "got[2].name == 'move' and got[2].data.moveDir == UI.MoveDirection.Right"));
  // Selecting through the event data clears through the event system too.
  env.DoString("got[2].data.selectedObject = nil");
  EXPECT_TRUE(Eval<bool>(env, "UI.EventSystem.current.currentSelectedGameObject == nil"));
}

TEST_F(WrapUITest, ScrollRectFromAScript) {
  auto input = AddInput();
  // A 200 x 200 view at the bottom-left corner over a 200 x 600 column
  // hung from the view's top edge.
  env.DoString(R"(
    local view = OstrelEngine.GameObject("view")
    viewRt = view:AddComponent(UI.RectTransform)
    viewRt:SetParent(canvasRt, false)
    viewRt.anchorMin, viewRt.anchorMax, viewRt.pivot = V2(0, 0), V2(0, 0), V2(0, 0)
    viewRt.sizeDelta = V2(200, 200)
    view:AddComponent(UI.Image)
    local content = OstrelEngine.GameObject("content")
    contentRt = content:AddComponent(UI.RectTransform)
    contentRt:SetParent(viewRt, false)
    contentRt.anchorMin, contentRt.anchorMax, contentRt.pivot = V2(0, 1), V2(0, 1), V2(0, 1)
    contentRt.sizeDelta = V2(200, 600)
    contentRt.anchoredPosition = V2(0, 0)
    scroll = view:AddComponent(UI.ScrollRect)
    scroll.content = contentRt
    scroll.viewport = viewRt
    scroll.horizontal = false
    scroll.movementType = UI.ScrollRect.MovementType.Clamped
    scroll.inertia = false
    changes = {}
    onChange = function(v) changes[#changes + 1] = v end
    scroll.onValueChanged:AddListener(onChange)
  )");
  player.Step();
  EXPECT_TRUE(Eval<bool>(env, "scroll.content == contentRt and scroll.viewport == viewRt"));
  EXPECT_TRUE(Eval<bool>(env, "not scroll.horizontal and scroll.vertical"));
  EXPECT_TRUE(Eval<bool>(env, "rawequal(scroll.onValueChanged, scroll.onValueChanged)"));
  EXPECT_FLOAT_EQ(Eval<float>(env, "scroll.verticalNormalizedPosition"), 1.0f) << "top of the column in view";

  env.DoString("scroll.normalizedPosition = V2(0, 0.5)");
  EXPECT_FLOAT_EQ(Eval<float>(env, "contentRt.anchoredPosition.y"), 200.0f);
  EXPECT_FLOAT_EQ(Eval<float>(env, "scroll.normalizedPosition.y"), 0.5f);
  player.Step();  // the change is told in the late update
  ASSERT_EQ(Eval<int>(env, "#changes"), 1);
  EXPECT_FLOAT_EQ(Eval<float>(env, "changes[1].y"), 0.5f);

  // Dragging down pulls the column down: more of its top comes into view.
  input->Inject(ui::InputAction::Down({100, 150}));
  player.Step();
  for (float y = 140; y >= 90; y -= 10) {
    input->Inject(ui::InputAction::Move({100, y}));
    player.Step();
  }
  input->Inject(ui::InputAction::Up({100, 90}));
  player.Step();
  EXPECT_LT(Eval<float>(env, "contentRt.anchoredPosition.y"), 200.0f);
  EXPECT_GT(Eval<float>(env, "scroll.verticalNormalizedPosition"), 0.5f);
  EXPECT_GT(Eval<int>(env, "#changes"), 1);

  // The listener goes by the same function.
  EXPECT_EQ(Eval<int>(env, "scroll.onValueChanged:GetListenerCount()"), 1);
  env.DoString("scroll.onValueChanged:RemoveListener(onChange); n = #changes; scroll.verticalNormalizedPosition = 0");
  player.Step();
  EXPECT_EQ(Eval<int>(env, "scroll.onValueChanged:GetListenerCount()"), 0);
  EXPECT_TRUE(Eval<bool>(env, "#changes == n"));
  EXPECT_FLOAT_EQ(Eval<float>(env, "contentRt.anchoredPosition.y"), 400.0f);
  EXPECT_NE(ErrorOf(env, "scroll.onValueChanged:AddListener(nil)").find("listener must be a function"),
            std::string::npos);
}

}  // namespace
