/*
 * Gives each test its own player, advanced by hand, and collects received events as "object:event"
 * strings in a single list. The handler classes and the recording trigger write to that list
 * through Record, and tests read it through Events. The list, the screen size, the input source
 * and the update registry are reached through statics and outlive a test, so SetUp and TearDown
 * reset them.
 */
#pragma once
// Shared fixture for UI tests: a player with the canvas update installed,
// an 800 x 600 screen, helpers that build canvases (and, from
// tests/common/ui_rects.h, rectangles and images placed in screen pixels),
// and handlers that record what they receive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_module.h"
#include "platform/ui/raycaster.h"
#include "platform/ui/rect_transform.h"
#include "tests/common/ui_rects.h"

namespace ui_test {

using namespace platform::ui;
using platform::engine::GameObject;
using platform::engine::Vector2;
using platform::engine::Vector3;
using ui_rects::MakeImage;
using ui_rects::MakeRect;
using ui_rects::Rt;

// A local static in an inline function is one object for the whole program, so the handlers and
// the test bodies see the same list.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Writes for example "item:PointerDown". An object that is already gone is written as "?".
inline void Record(const std::shared_ptr<GameObject>& go, EventKind kind) {
  Events().push_back((go ? go->name() : std::string("?")) + ":" + std::string(EventKindName(kind)));
}

// An event trigger with one recording entry for every kind.
inline std::shared_ptr<EventTrigger> AddRecordingTrigger(const std::shared_ptr<GameObject>& go) {
  auto trigger = go->AddComponent<EventTrigger>();
  for (int k = 0; k < kEventKindCount; ++k) {
    EventTrigger::Entry entry;
    // Relies on the event kinds being numbered from 0 without gaps up to kEventKindCount.
    entry.eventID = static_cast<EventKind>(k);
    // The callback is stored in a component of this same object, so a shared pointer in it would
    // form a cycle and keep the object alive.
    std::weak_ptr<GameObject> owner = go;
    entry.callback.AddListener([owner, k](BaseEventData&) { Record(owner.lock(), static_cast<EventKind>(k)); });
    trigger->triggers().push_back(std::move(entry));
  }
  return trigger;
}

// Handles the press and nothing else, so a test can see that a drag starting on it is taken by an
// object further up.
class DownOnly : public platform::engine::Behaviour, public IPointerDownHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Record(gameObject(), EventKind::PointerDown); }
};

class DropTarget : public platform::engine::Behaviour, public IDropHandler {
 public:
  void OnDrop(PointerEventData&) override { Record(gameObject(), EventKind::Drop); }
};

class UITest : public ::testing::Test {
 protected:
  // At 30 frames per second, Step(30) covers one simulated second.
  UITest() : player(platform::engine::PlayerSettings{.fps = 30}) { CanvasUpdateRegistry::Install(player); }

  void SetUp() override {
    platform::engine::Log::SetStderr(false);
    // A test may leave another screen size behind, so each one starts by setting it again.
    Canvas::SetScreenSize({800, 600});
    Events().clear();
  }
  // The scene goes before the registry is cleared, so entries made while objects are destroyed are
  // dropped as well. The event list is emptied last for the same reason.
  void TearDown() override {
    InputModule::SetInputSource(nullptr);
    player.DestroyScene();
    CanvasUpdateRegistry::Clear();
    Events().clear();
  }

  // The raycaster is what lets pointer input and Hits find graphics under this canvas.
  static std::shared_ptr<GameObject> MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto go = GameObject::CreateWith<RectTransform>(name);
    auto canvas = go->AddComponent<Canvas>();
    canvas->set_sortingOrder(sortingOrder);
    go->AddComponent<GraphicRaycaster>();
    return go;
  }

  std::shared_ptr<InputModule> MakeEventSystem() {
    auto go = GameObject::Create("EventSystem");
    event_system = go->AddComponent<EventSystem>();
    input = go->AddComponent<InputModule>();
    return input;
  }

  // Returns the names in the order RaycastAll delivers them, without stepping a frame. An event
  // system is made on first use, so a test that only asks for hits needs no other preparation.
  std::vector<std::string> Hits(Vector2 at) {
    if (!event_system) MakeEventSystem();
    PointerEventData data(event_system);
    data.position = at;
    std::vector<RaycastResult> results;
    event_system->RaycastAll(data, results);
    std::vector<std::string> names;
    for (auto& r : results) names.push_back(r.gameObject->name());
    return names;
  }

  platform::engine::Player player;
  // Declared after the player and so released before it, though both pointers still hold their
  // components while TearDown destroys the scene.
  std::shared_ptr<EventSystem> event_system;
  std::shared_ptr<InputModule> input;
};

}  // namespace ui_test
