#pragma once
// Headless stand-in for the tweening library: the start-up initialises it and
// the shutdown kills every tween and clears it. Nothing here animates; the
// game's scripts do not reach it. Main thread only.
namespace platform::tween {

enum class LogBehaviour { Default, Verbose, ErrorsOnly };

struct TweenSettings {
  bool recycleAllByDefault = false;
  bool useSafeMode = true;
  LogBehaviour logBehaviour = LogBehaviour::ErrorsOnly;
};

class Tweens {
 public:
  // Sets up the library's own state; a second call only changes the settings.
  static void Init(bool recycleAllByDefault, bool useSafeMode, LogBehaviour logBehaviour = LogBehaviour::Default);
  static bool initialized();
  static TweenSettings settings();

  // Kills every running tween; with complete, each first jumps to its end.
  // The number of tweens killed (the stand-in never runs any).
  static int KillAll(bool complete = false);
  // Drops every tween and pooled tween; with destroy also the library's own
  // state, so Init must run again. Safe before Init.
  static void Clear(bool destroy = false);
};

}  // namespace platform::tween
