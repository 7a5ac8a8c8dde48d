// The material and shader readers on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::engine;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // Bytes that yield no Material skip this block and still go on to the shader reader.
  if (auto m = std::dynamic_pointer_cast<Material>(Material::Make({"Assets/ResDev/m.mat", bytes}))) {
    m->shader();
    m->color();
    m->MarkDestroyed();
  }
  std::string error;
  // Failing is allowed, but only with a reason in error.
  if (!Shader::Parse(bytes, error) && error.empty()) __builtin_trap();
  return 0;
}
