// The bundle manifest: any text parses or is refused, and a parsed one
// answers every dependency walk.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/asset_manifest.h"

using platform::engine::AssetBundleManifest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto bundles = AssetBundleManifest::Parse(text);
  if (!bundles) return 0;
  AssetBundleManifest manifest("AssetBundleManifest", text, *bundles);
  for (auto& name : manifest.GetAllAssetBundles()) {
    (void)manifest.GetDirectDependencies(name);
    (void)manifest.GetAllDependencies(name);
  }
  (void)AssetBundleManifest::Parse(AssetBundleManifest::Write(*bundles));
  return 0;
}
