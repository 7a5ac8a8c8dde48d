// The animator controller reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/animation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::engine;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto parsed = AnimatorController::Parse(bytes, error);
  if (!parsed) {
    // A refused input must come with a reason, so a failed parse that leaves error empty traps.
    if (error.empty()) __builtin_trap();
    return 0;
  }
  auto c = AnimatorController::Create("c", std::move(*parsed));
  // A controller may have no default state, but a named one must have a clip.
  if (!c->defaultState().empty() && !c->StateClip(c->defaultState())) __builtin_trap();
  // The clips are marked while the controller still lists them.
  for (auto& clip : c->animationClips()) clip->MarkDestroyed();
  c->MarkDestroyed();
  return 0;
}
