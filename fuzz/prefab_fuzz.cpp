// The scene-object template reader on arbitrary bytes: it reads or refuses
// with a reason, and whatever reads can be instantiated and destroyed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/destroy.h"
#include "platform/engine/prefab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::engine;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto asset = std::dynamic_pointer_cast<PrefabAsset>(PrefabAsset::Make({"Assets/ResDev/fx/f.prefab", bytes}));
  if (asset) DestroyImmediate(asset->Instantiate());
  std::string error;
  if (!PrefabAsset::Parse(bytes, error) && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
