#pragma once
// The game clock. The player drives it: by default a simulated clock that
// advances 1/fps per frame (0 with fps 0), so runs are exact; in realtime
// mode the frame lengths follow the wall clock.
namespace platform::engine {

class Time {
 public:
  // Game time since start, following the time scale. Inside a fixed step
  // these report the fixed clock.
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  // Real time since start: the sum of unscaled frame lengths in simulated
  // mode, the wall clock in realtime mode. Readable from any thread.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeScale();
  // Negative values are refused (error in the log).
  static void set_timeScale(float scale);
  static float fixedDeltaTime();
  // Most game time (deltaTime) one frame advances: 1/3 s. Longer frames or
  // larger time scales are cut to it, so each frame runs a bounded number
  // of fixed steps.
  static float maximumDeltaTime();
  static float fixedTime();
  static bool inFixedTimeStep();
  // Frame being run (1 during the first Step); 0 before any.
  static int frameCount();
};

namespace detail {
// Written by the player only.
struct TimeControl {
  static void Reset(float timeScale, bool realtime);
  static void BeginFrame(double unscaledDelta);
  // True and enters the fixed step when one is due.
  static bool BeginFixedStep();
  static void EndFixedStep();
};
}  // namespace detail

}  // namespace platform::engine
