/*
 * Each test owns a Player, at 50 fps unless a derived fixture passes other settings, and
 * AddRecorder hangs Recorder behaviours on objects in its scene. Callbacks of a Recorder append
 * "id:callback" to the one list behind Events(), so a test compares a single sequence across
 * several objects. That list is static and outlives the fixture, which is why it is emptied on
 * both sides of a test.
 */
#pragma once
// Shared fixture for engine tests: a fresh player per test and an empty scene
// afterwards; a recorder behaviour that logs its callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/scene.h"

namespace engine_test {

using namespace platform::engine;

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class Recorder : public Behaviour {
 public:
  std::string id = "r";
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void FixedUpdate() override { Rec("FixedUpdate"); }
  void Update() override { Rec("Update"); }
  void LateUpdate() override { Rec("LateUpdate"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
  void OnApplicationPause(bool p) override { Rec(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Rec("Quit"); }
  std::shared_ptr<Component> Clone() const override {
    auto c = MakeObject<Recorder>();
    // The added quote tells a copy from its source: a clone of "a" logs as "a'".
    c->id = id + "'";
    return c;
  }

 private:
  void Rec(const char* what) { Events().push_back(id + ":" + what); }
};

class EngineTest : public ::testing::Test {
 protected:
  explicit EngineTest(PlayerSettings s = {.fps = 50}) : player(s) {}
  void SetUp() override {
    Log::SetStderr(false);
    Events().clear();
  }
  void TearDown() override {
    // Tearing down the scene can itself log callbacks, so the list is cleared after it.
    player.DestroyScene();
    Events().clear();
  }
  std::shared_ptr<Recorder> AddRecorder(const std::shared_ptr<GameObject>& go, std::string id) {
    // Set the id before Awake runs.
    auto r = MakeObject<Recorder>();
    r->id = std::move(id);
    go->AddComponent(r);
    return r;
  }

  Player player;
};

}  // namespace engine_test
