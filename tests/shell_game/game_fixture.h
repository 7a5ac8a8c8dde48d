#pragma once
// A temporary app (packaged, data and writable folders) with a running
// player, for tests of the start-up and the version check. Each test starts
// with an empty resource manager, no Java classes and no lifecycle handlers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/player.h"
#include "platform/java/interop.h"
#include "platform/java/java_registry.h"
#include "shell/game.h"
#include "shell/resource_manager.h"
#include "shell/shutdown_registry.h"
#include "shell/timer_manager.h"
#include "tools/pack/pack.h"

namespace App::testing {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

inline std::string IndexJson(int main, int minor, int script) {
  return "{\"mainVersion\":\"" + std::to_string(main) + "\",\"minorVersion\":\"" + std::to_string(minor) +
         "\",\"scriptVersion\":\"" + std::to_string(script) + "\"}";
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/korvane-game-XXXXXX";
    root_ = mkdtemp(tmpl);
    fs::create_directories(root_ / "StreamingAssets");
    fs::create_directories(root_ / "Data");
    fs::create_directories(root_ / "Persistent");
    Configure(platform::engine::RuntimePlatform::LinuxPlayer);
    ResourceManager::Clear();
    platform::java::JavaRegistry::Clear();
    ShutdownRegistry::Clear();
    Game::ClearBindings();
    ClearEvents();
    player_ = std::make_unique<platform::engine::Player>();
  }
  void TearDown() override {
    if (player_) player_->DestroyScene();
    player_.reset();
    ResourceManager::Clear();
    Game::SetInstance(nullptr);
    TimerManager::SetInstance(nullptr);
    ShutdownRegistry::Clear();
    ClearEvents();
    platform::java::JavaRegistry::Clear();
    platform::java::Interop::FollowPlatform();
    fs::remove_all(root_);
  }

  static void ClearEvents() {
    Game::gameResumeDelegate().Clear();
    Game::gamePauseDelegate().Clear();
    Game::gameQuitDelegate().Clear();
    Game::gameDestroyDelegate().Clear();
  }

  void Configure(platform::engine::RuntimePlatform p) {
    platform::engine::AppSettings s;
    s.platform = p;
    s.dataPath = (root_ / "Data").string();
    s.streamingAssetsPath = (root_ / "StreamingAssets").string();
    s.persistentDataPath = (root_ / "Persistent").string();
    platform::engine::Application::Configure(s);
    platform::java::Interop::FollowPlatform();
  }

  // Packs scripts (module name -> source) and the index into the packaged
  // folder, or into the overlay when `overlay` is set.
  void PackGame(const std::map<std::string, std::string>& modules, const std::string& index,
                bool overlay = false) {
    fs::path src = root_ / (overlay ? "src-overlay" : "src");
    fs::remove_all(src);
    for (auto& [name, code] : modules) {
      std::string rel = name;
      for (char& c : rel)
        if (c == '.') c = '/';
      WriteFile(src / "lua" / (rel + ".lua"), code);
    }
    WriteFile(src / "res" / "text" / "hello.txt", "hello");
    WriteFile(src / "index.json", index);
    korvane::pack::PackOptions o;
    o.source = src;
    o.output = overlay ? OverlayDir() : root_ / "StreamingAssets";
    korvane::pack::Pack(o);
  }

  fs::path OverlayDir() const { return root_ / "Persistent" / "hotupdate" / "assets"; }
  fs::path StreamingDir() const { return root_ / "StreamingAssets"; }

  fs::path root_;
  std::unique_ptr<platform::engine::Player> player_;
};

}  // namespace App::testing
