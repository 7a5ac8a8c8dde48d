// Image decoding of textures and local sprites: any bytes decode to a
// bounded image or to the empty texture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/asset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* path : {"Assets/ResDev/img/x.png", "Assets/ResDev/img/x.jpg"}) {
    platform::engine::Texture2D entry(path, bytes);
    size_t n = size_t(entry.width()) * size_t(entry.height()) * 4;
    if (entry.pixels().size() != n) std::abort();
  }
  platform::engine::Texture2D local(0, 0);
  (void)local.LoadImage(bytes);
  if (local.pixels().size() != size_t(local.width()) * size_t(local.height()) * 4) std::abort();
  return 0;
}
