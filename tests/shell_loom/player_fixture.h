#pragma once
// A running player for tests of the shell's per-frame services; the scene
// goes with the test, so each test starts without a dispatcher.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/player.h"

namespace App::testing {

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { StartPlayer(10); }
  void TearDown() override { StopPlayer(); }

  void StartPlayer(double fps) {
    StopPlayer();
    platform::engine::PlayerSettings settings;
    settings.fps = fps;
    player_ = std::make_unique<platform::engine::Player>(settings);
  }
  void StopPlayer() {
    if (!player_) return;
    player_->DestroyScene();
    player_.reset();
  }
  void Step(int frames = 1) { player_->Step(frames); }

  std::unique_ptr<platform::engine::Player> player_;
};

}  // namespace App::testing
