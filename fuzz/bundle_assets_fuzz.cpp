// A bundle file as the resource manager opens it: each entry made into the
// asset of its kind, then found again by each of its names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/bundle.h"
#include "platform/engine/log.h"

namespace fs = std::filesystem;
namespace engine = platform::engine;

namespace {

const std::string& BundlePath() {
  static const std::string path = [] {
    static fs::path root = fs::temp_directory_path() / ("korvane_bundle_assets_fuzz_" + std::to_string(::getpid()));
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(root, ec);
    });
    fs::create_directories(root);
    engine::Log::SetStderr(false);
    return (root / "fuzz.ab").string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = BundlePath();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  if (auto bundle = engine::AssetBundle::LoadFromFile(path)) {
    auto all = bundle->LoadAllAssets();
    for (const auto& name : bundle->GetAllAssetNames()) {
      if (!bundle->Contains(name)) std::abort();
      (void)bundle->LoadAsset(name);
    }
    bundle->Unload(true);
  }
  engine::AssetBundle::UnloadAllAssetBundles(true);
  return 0;
}
