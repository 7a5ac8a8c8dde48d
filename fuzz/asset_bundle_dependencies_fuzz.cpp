// The XML bundle dependency list on arbitrary bytes: it either parses or
// refuses with a ParseError, and whatever parses answers every lookup.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/asset_bundle_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto m =
        App::IAssetBundleManifest::DeSerializate(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& name : m->GetAllAssetBundles())
      if (!m->GetAllDependencies(name)) __builtin_trap();  // every listed bundle has its array
  } catch (const App::IAssetBundleManifest::ParseError&) {
  }
  return 0;
}
