/*
 * Keeps the game clock in one set of atomics that the player writes and other code reads.
 * BeginFrame opens a frame and moves the game and unscaled clocks. BeginFixedStep then moves the
 * fixed clock toward game time one step at a time, each step closed by EndFixedStep. While a step
 * is open, the game time and delta readers answer from the fixed clock instead.
 */
#include "platform/engine/time.h"

#include <atomic>
#include <chrono>
#include <string>

#include "platform/engine/log.h"

namespace platform::engine {
namespace {

constexpr double kFixedStep = 0.02;
// Game time one frame may advance, whatever the frame length and time scale:
// the fixed-step catch-up then runs at most 17 steps per frame.
constexpr double kMaximumDelta = 1.0 / 3.0;
// Sums of frame lengths carry rounding; a step due within this is due.
constexpr double kEpsilon = 1e-9;

using Clock = std::chrono::steady_clock;

struct TimeState {
  std::atomic<double> time{0};
  std::atomic<double> delta{0};
  std::atomic<double> unscaled_delta{0};
  std::atomic<double> unscaled_time{0};
  std::atomic<double> fixed_time{0};
  std::atomic<float> scale{1};
  std::atomic<int> frame{0};
  std::atomic<bool> in_fixed{false};
  std::atomic<bool> realtime{false};
  std::atomic<Clock::rep> start{Clock::now().time_since_epoch().count()};
};

// Allocated once and not deleted, so a thread still reading the clock during process exit finds it
// alive.
TimeState& S() {
  static TimeState* s = new TimeState();
  return *s;
}

}  // namespace

double Time::timeAsDouble() {
  auto& s = S();
  return s.in_fixed ? s.fixed_time.load() : s.time.load();
}
float Time::time() { return float(timeAsDouble()); }
float Time::deltaTime() {
  auto& s = S();
  return s.in_fixed ? float(kFixedStep) : float(s.delta.load());
}
float Time::unscaledDeltaTime() { return float(S().unscaled_delta.load()); }
float Time::unscaledTime() { return float(S().unscaled_time.load()); }
double Time::unscaledTimeAsDouble() { return S().unscaled_time.load(); }

double Time::realtimeSinceStartupAsDouble() {
  auto& s = S();
  if (!s.realtime) return s.unscaled_time.load();
  auto since = Clock::now().time_since_epoch() - Clock::duration(s.start.load());
  return std::chrono::duration<double>(since).count();
}
float Time::realtimeSinceStartup() { return float(realtimeSinceStartupAsDouble()); }

float Time::timeScale() { return S().scale.load(); }
void Time::set_timeScale(float scale) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(scale >= 0)) {
    Log::Error("Time.timeScale must not be negative: " + std::to_string(scale));
    return;
  }
  S().scale = scale;
}

float Time::fixedDeltaTime() { return float(kFixedStep); }
float Time::maximumDeltaTime() { return float(kMaximumDelta); }
float Time::fixedTime() { return float(S().fixed_time.load()); }
bool Time::inFixedTimeStep() { return S().in_fixed; }
int Time::frameCount() { return S().frame.load(); }

void detail::TimeControl::Reset(float timeScale, bool realtime) {
  auto& s = S();
  s.time = 0;
  s.delta = 0;
  s.unscaled_delta = 0;
  s.unscaled_time = 0;
  s.fixed_time = 0;
  // A negative or NaN scale falls back to 1 here without a log line.
  s.scale = timeScale >= 0 ? timeScale : 1.0f;
  s.frame = 0;
  s.in_fixed = false;
  s.realtime = realtime;
  s.start = Clock::now().time_since_epoch().count();
}

void detail::TimeControl::BeginFrame(double unscaledDelta) {
  auto& s = S();
  if (unscaledDelta < 0) unscaledDelta = 0;
  double d = unscaledDelta * s.scale.load();
  if (!(d >= 0)) d = 0;  // 0 * an infinite scale
  // Only game time is cut: a 0.5 s frame at scale 1 gives a delta of 1/3 while the unscaled clock
  // still moves 0.5.
  if (d > kMaximumDelta) d = kMaximumDelta;
  s.frame = s.frame + 1;
  s.unscaled_delta = unscaledDelta;
  s.unscaled_time = s.unscaled_time + unscaledDelta;
  s.delta = d;
  s.time = s.time + d;
}

bool detail::TimeControl::BeginFixedStep() {
  auto& s = S();
  // What is left over carries to the next frame. With two frames of 1/3 s, the first runs 16 steps
  // (to 0.32) and the second 17 (to 0.66).
  if (s.fixed_time.load() + kFixedStep > s.time.load() + kEpsilon) return false;
  s.fixed_time = s.fixed_time + kFixedStep;
  s.in_fixed = true;
  return true;
}

void detail::TimeControl::EndFixedStep() { S().in_fixed = false; }

}  // namespace platform::engine
