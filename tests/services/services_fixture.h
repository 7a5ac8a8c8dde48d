#pragma once
// A running player with the simulated Android side and a script environment
// that carries the engine's and the services' script faces. Each test
// registers the simulations it drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/bundle.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/face/wrap_engine.h"
#include "platform/java/android_log.h"
#include "platform/java/android_player.h"
#include "platform/java/interop.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "services/android_korvane_utils.h"
#include "services/oaidozv.h"
#include "services/wrap_services.h"
#include "shell/resource_manager.h"
#include "tests/platform_engine/bundle_fixture.h"
#include "tests/platform_lua/lua_test_util.h"

namespace services_test {

namespace engine = platform::engine;
namespace java = platform::java;

// Configures the app as Android with its folders in `dir`; gives the
// streaming-assets folder, whose "assets" folder exists.
inline std::string ConfigureAndroidApp(const bundle_fixture::TempDir& dir) {
  std::string streaming = dir.File("StreamingAssets");
  std::filesystem::create_directories(streaming + "/assets");
  engine::AppSettings s;
  s.platform = engine::RuntimePlatform::Android;
  s.streamingAssetsPath = streaming;
  s.dataPath = dir.File("Data");
  s.persistentDataPath = dir.File("Persistent");
  engine::Application::Configure(s);
  return streaming;
}

// Puts each resource (name -> text, e.g. "json/sdk/TapTap.json") into one
// bundle "assets/sdk.ab" with its manifest and res2ab map under `streaming`,
// and starts the resource manager afresh on them.
inline void LoadSdkResources(const std::string& streaming, const std::map<std::string, std::string>& resources) {
  App::ResourceManager::Clear();
  engine::AssetBundle::UnloadAllAssetBundles(true);
  std::string map = "{";
  bundle_fixture::Entries entries;
  for (const auto& [name, text] : resources) {
    map += (map.size() > 1 ? ",\"" : "\"") + name + "\":\"assets/sdk.ab\"";
    entries.emplace_back("Assets/ResDev/" + name, text);
  }
  map += "}";
  bundle_fixture::WriteZip(streaming + "/assets/ab.ab",
                           {{"AssetBundleManifest.manifest", engine::AssetBundleManifest::Write({{"assets/sdk.ab", {}}})}});
  bundle_fixture::WriteZip(streaming + "/assets/res2ab.ab", {{"Assets/ResDev/res2ab.json", map}});
  bundle_fixture::WriteZip(streaming + "/assets/sdk.ab", entries);
  App::ResourceManager::Init();
}

// Script side: rec(...) appends its arguments, as texts joined by "|", to got.
inline constexpr const char* kRecordCalls = R"(got = {}
      function rec(...)
        local t = {}
        for i = 1, select("#", ...) do t[i] = tostring((select(i, ...))) end
        got[#got + 1] = table.concat(t, "|")
      end)";

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    java::JavaRegistry::Clear();
    java::Interop::SetEnabled(true);
    java::RegisterAndroidLog();
    java::RegisterAndroidPlayer();
    ResetServices();
    player_ = std::make_unique<engine::Player>(engine::PlayerSettings{.fps = 10});
    env_ = std::make_unique<platform::lua::Env>();
    platform::lua::Registry r;
    platform::face::WrapEngine(r);
    App::WrapServices(r);
    r.Install(*env_);
  }
  void TearDown() override {
    env_.reset();
    player_->DestroyScene();
    player_.reset();
    ResetServices();
    java::JavaRegistry::Clear();
    java::Interop::FollowPlatform();
  }
  static void ResetServices() {
    App::AndroidKorvaneUtils::ResetForTests();
    Korvane::SDK::OAIDozv::ResetForTests();
  }

  void Step(int frames = 1) { player_->Step(frames); }
  void Run(const std::string& code) { lua_script::Run(*env_, code); }
  std::string ErrorOf(const std::string& code) { return platform::lua::testing::ErrorOf(*env_, code); }
  template <class T>
  T Eval(const std::string& expr) {
    return platform::lua::testing::Eval<T>(*env_, expr);
  }

  std::unique_ptr<engine::Player> player_;
  std::unique_ptr<platform::lua::Env> env_;
};

}  // namespace services_test
