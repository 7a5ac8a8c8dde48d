#pragma once
// Entry of the ad mediation runtime: the one platform bridge and the
// runtime's own main-thread dispatcher. An action handed to the dispatcher
// runs at once on the main thread, else through the main thread's
// synchronisation context captured at start-up, else from a locked queue
// that the hidden pump object drains once per frame.
#include <memory>

#include "mediation/talvoren_ad_config.h"
#include "mediation/talvoren_platform_bridge.h"
#include "mediation/talvoren_records.h"
#include "mediation/talvoren_types.h"

namespace Talvoren::Mediation {

struct Internal;

class TalvorenSdk final {
 public:
  TalvorenSdk() = delete;

  // True when the main thread has been captured and the caller is on it.
  // Any thread.
  static bool IsOstrelThread();

  // Starts the ad library; any thread. The answer always arrives on the
  // main thread, through exactly one of the callbacks (either may be empty).
  static void Init(TalvorenAdConfigPtr config, InitSuccessCallback onSuccess = {}, ErrorCallback onFailure = {});
  // The last start answer was a success with a successful result.
  static bool IsInitialized();
  // The library's version text; "unknown" without a bridge or a text.
  static std::string GetVersion();

 private:
  friend struct Internal;
  class OstrelThreadPump;

  // Runtime-internal, any thread: runs the action on the main thread. An
  // error it throws is written to the engine log as an exception.
  static void DispatchToOstrelThread(Action action);
  // The engine's before-first-scene hook, once on the main thread: records
  // the main thread and its context and makes the pump.
  static void CaptureOstrelSynchronizationContext();
  // Makes the pump when there is none (on the main thread, or through the
  // context, or, when neither is at hand, through the engine's main queue
  // while work waits for a pump that is gone).
  static void EnsureOstrelThreadPump();
  // Runtime-internal: the one bridge.
  static TalvorenPlatformBridgePtr GetBridge();
};

}  // namespace Talvoren::Mediation
