#pragma once
// Runtime-internal: the hidden component that drains the dispatcher's queue
// once per frame, on the object "TalvorenOstrelThreadPump".
#include <vector>

#include "mediation/talvoren_sdk.h"
#include "platform/engine/component.h"

namespace Talvoren::Mediation {

inline constexpr const char* kOstrelThreadPumpName = "TalvorenOstrelThreadPump";
// Hidden in the hierarchy, not saved in editor or builds, not editable, not
// unloaded with unused assets.
inline constexpr int kOstrelThreadPumpHideFlags = 61;

class TalvorenSdk::OstrelThreadPump final : public platform::engine::Behaviour {
 public:
  OstrelThreadPump();
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  size_t bufferCapacity() const { return executionBuffer.capacity(); }

 private:
  // The actions taken from the queue this frame; reused, never shrunk.
  std::vector<Action> executionBuffer;
};

}  // namespace Talvoren::Mediation
