// The skeleton data reader on arbitrary bytes; data that reads is played on
// two tracks through a few updates, looping and not.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/skeleton.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::engine;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto parsed = SkeletonDataAsset::Parse(bytes, error);
  if (!parsed) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  AnimationState state(std::make_shared<const SkeletonData>(*parsed));
  int fired = 0;
  state.Event.Add([&](AnimationState::EntryPtr, AnimationState::EventPtr) { ++fired; });
  for (size_t i = 0; i < parsed->animations.size() && i < 4; ++i) {
    state.SetAnimation(0, parsed->animations[i].name, true);
    state.SetAnimation(1, parsed->animations[i].name, false);
    for (float dt : {0.0f, 0.033f, 0.5f, 7.0f, 1e30f}) state.Update(dt);
  }
  state.ClearTracks();
  return 0;
}
