/*
 * Sets up and takes down one scene around each test. The constructor hooks the canvas update into
 * the player before SetUp creates the first object, and TearDown removes the scene before it
 * clears that hook's registry. The pointer helpers first hand actions to the input module and then
 * step the player, so their effects can be checked as soon as they return. A derived fixture that
 * overrides SetUp or TearDown has to call the one here as well.
 */
#pragma once
// A small UI scene for the listener tests: a player with the canvas update,
// an 800 x 600 screen, a canvas, an event system with its input module, and
// helpers that place rectangles in screen pixels and drive the pointer.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_module.h"
#include "platform/ui/raycaster.h"
#include "platform/ui/rect_transform.h"
#include "tests/common/ui_rects.h"

namespace components_test {

using platform::engine::GameObject;
using platform::engine::Vector2;
namespace ui = platform::ui;

class UIScene : public ::testing::Test {
 protected:
  explicit UIScene(double fps = 30) : player(platform::engine::PlayerSettings{.fps = fps}) {
    ui::CanvasUpdateRegistry::Install(player);
  }

  void SetUp() override {
    platform::engine::Log::SetStderr(false);
    ui::Canvas::SetScreenSize({800, 600});
    canvas = GameObject::CreateWith<ui::RectTransform>("canvas");
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::GraphicRaycaster>();
    auto es = GameObject::Create("EventSystem");
    event_system = es->AddComponent<ui::EventSystem>();
    input = es->AddComponent<ui::InputModule>();
  }
  void TearDown() override {
    // The scene goes first, so whatever its objects still enter in the registry while being
    // destroyed is cleared with the rest.
    player.DestroyScene();
    ui::CanvasUpdateRegistry::Clear();
  }

  // Rectangles in pixels (tests/common/ui_rects.h).
  static std::shared_ptr<GameObject> Rect(const std::string& name, const std::shared_ptr<GameObject>& parent, float x,
                                          float y, float w, float h) {
    return ui_rects::MakeRect(name, parent, x, y, w, h);
  }
  static std::shared_ptr<GameObject> Image(const std::string& name, const std::shared_ptr<GameObject>& parent,
                                           float x, float y, float w, float h) {
    return ui_rects::MakeImage(name, parent, x, y, w, h);
  }
  static std::shared_ptr<ui::RectTransform> RtOf(const std::shared_ptr<GameObject>& go) { return ui_rects::Rt(go); }

  // Press and release are both queued before the one step, so a whole click fits in a single
  // frame.
  void Press(Vector2 at) {
    input->Inject(ui::InputAction::Down(at));
    input->Inject(ui::InputAction::Up(at));
    player.Step();
  }
  // Each point gets a frame of its own. A path of two points takes four steps: down, two moves,
  // up.
  void Drag(Vector2 from, std::initializer_list<Vector2> path) {
    input->Inject(ui::InputAction::Down(from));
    player.Step();
    for (auto p : path) {
      input->Inject(ui::InputAction::Move(p));
      player.Step();
    }
    // The release happens at the last point, so the path must hold at least one.
    input->Inject(ui::InputAction::Up(*(path.end() - 1)));
    player.Step();
  }

  // Declared first and therefore destroyed last, after the pointers below have let go of their
  // objects.
  platform::engine::Player player;
  std::shared_ptr<GameObject> canvas;
  std::shared_ptr<ui::EventSystem> event_system;
  std::shared_ptr<ui::InputModule> input;
};

}  // namespace components_test
