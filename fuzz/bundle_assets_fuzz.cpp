// A bundle file as the resource manager opens it: each entry made into the
// asset of its kind, then found again by each of its names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_dir.h"
#include "platform/engine/bundle.h"
#include "platform/engine/log.h"

namespace engine = platform::engine;

namespace {

const std::string& BundlePath() {
  static const std::string path = [] {
    engine::Log::SetStderr(false);
    return (fuzz::ScratchDir("bundle_assets") / "fuzz.ab").string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = BundlePath();
  fuzz::WriteInput(path, data, size);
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
