// GetLua on damaged script bundles: the input is the packaged
// "assets/lua.ab"; every module it holds is looked up, deciphered and its
// compiled header checked, or refused.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/scratch_dir.h"
#include "platform/engine/application.h"
#include "platform/engine/bundle.h"
#include "platform/engine/log.h"
#include "shell/resource_manager.h"

namespace fs = std::filesystem;
namespace engine = platform::engine;

namespace {

const std::string& Streaming() {
  // The lambda runs once, on the first input; later inputs reuse the same directories and
  // settings.
  static const std::string dir = [] {
    const fs::path& root = fuzz::ScratchDir("get_lua");
    fs::create_directories(root / "StreamingAssets" / "assets");
    fs::create_directories(root / "Data");
    fs::create_directories(root / "Persistent");
    engine::AppSettings s;
    s.platform = engine::RuntimePlatform::Android;
    s.dataPath = (root / "Data").string();
    s.streamingAssetsPath = (root / "StreamingAssets").string();
    s.persistentDataPath = (root / "Persistent").string();
    // The directories exist by now, and the settings are in place before the first bundle is
    // written or looked up.
    engine::Application::Configure(s);
    engine::Log::SetStderr(false);
    return s.streamingAssetsPath;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = Streaming() + "/assets/lua.ab";
  fuzz::WriteInput(file, data, size);
  // Without this, modules kept from the previous input could answer in place of the file just
  // written.
  App::ResourceManager::Clear();
  // The list includes a dotted name, "ui.main". The results are dropped because a refusal is as
  // acceptable as a script.
  for (const char* module : {"main", "ui.main", "config"}) (void)App::ResourceManager::GetLua(module);
  // Releases the bundles before the next input overwrites the same path.
  engine::AssetBundle::UnloadAllAssetBundles(true);
  return 0;
}
