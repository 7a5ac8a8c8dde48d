// The clip reader on arbitrary bytes; a clip that reads is played through a
// few samples of every wrap mode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/animation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::engine;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto parsed = AnimationClip::Parse(bytes, error);
  if (!parsed) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  auto clip = AnimationClip::FromData(std::move(*parsed));
  for (WrapMode mode : {WrapMode::Once, WrapMode::Loop, WrapMode::ClampForever}) {
    ClipPlayback p;
    p.Start(clip, mode);
    std::vector<AnimationEvent> fired;
    for (float dt : {0.0f, 0.033f, 0.5f, 7.0f}) p.Advance(dt, fired);
  }
  clip->MarkDestroyed();
  return 0;
}
