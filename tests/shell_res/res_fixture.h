#pragma once
// A game folder with its three app folders, and writers for the bundles the
// resource manager reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/bundle.h"
#include "platform/engine/log.h"
#include "shell/app_const.h"
#include "shell/resource_manager.h"
#include "shell/xxtea.h"
#include "tests/platform_engine/bundle_fixture.h"

namespace res_fixture {

using bundle_fixture::Entries;
using platform::engine::AssetBundleManifest;

class ResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::engine::Log::SetStderr(false);
    root_ = dir_.File("game");
    streaming_ = root_ + "/StreamingAssets";
    data_ = root_ + "/Data";
    persistent_ = root_ + "/Persistent";
    overlay_ = persistent_ + "/hotupdate/assets/";
    for (auto* d : {&streaming_, &data_, &persistent_}) std::filesystem::create_directories(*d);
    Configure(platform::engine::RuntimePlatform::Android);
    App::ResourceManager::Clear();
    App::ResourceManager::set_ResDir("Assets/ResDev/");
  }
  void TearDown() override {
    App::ResourceManager::Clear();
    platform::engine::AssetBundle::UnloadAllAssetBundles(true);
  }

  void Configure(platform::engine::RuntimePlatform platform) {
    platform::engine::AppSettings s;
    s.platform = platform;
    s.dataPath = data_;
    s.streamingAssetsPath = streaming_;
    s.persistentDataPath = persistent_;
    platform::engine::Application::Configure(s);
  }

  // Writes the bundle `name` ("assets/x.ab") under `folder`.
  static void Bundle(const std::string& folder, const std::string& name, const Entries& entries) {
    std::filesystem::path p = std::filesystem::path(folder) / name;
    std::filesystem::create_directories(p.parent_path());
    bundle_fixture::WriteZip(p.string(), entries);
  }
  static void Manifest(const std::string& folder, const std::vector<AssetBundleManifest::Bundle>& bundles) {
    Bundle(folder, "assets/ab.ab", {{"AssetBundleManifest.manifest", AssetBundleManifest::Write(bundles)}});
  }
  static void Map(const std::string& folder, const std::string& json) {
    Bundle(folder, "assets/res2ab.ab", {{"Assets/ResDev/res2ab.json", json}});
  }
  // Manifest and map in the packaged folder, then Init.
  void InitWith(const std::string& map, const std::vector<AssetBundleManifest::Bundle>& bundles = {}) {
    Manifest(streaming_, bundles);
    Map(streaming_, map);
    App::ResourceManager::Init();
  }

  static std::string Encipher(const std::string& plain) {
    auto e = XXTEA::Encrypt(plain, App::AppConst::Etaew());
    return std::string(e.begin(), e.end());
  }

  bundle_fixture::TempDir dir_;
  std::string root_, streaming_, data_, persistent_, overlay_;
};

}  // namespace res_fixture
