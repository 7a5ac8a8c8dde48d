#include "shell/timer_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace App {
namespace {

struct TickCase {
  const char* name;
  float interval;
  bool loop;
  std::vector<float> steps;
  std::vector<int> fired_at;  // 1-based tick numbers
  float elapsed_after;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class TimerTaskTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(TimerTaskTicks, FiresOnlyWhenGatheredTimeExceedsInterval) {
  const TickCase& c = GetParam();
  std::vector<int> fired;
  int tick = 0;
  TimerTask task([&] { fired.push_back(tick); }, c.interval, c.loop);
  for (float dt : c.steps) {
    ++tick;
    task.Tick(dt);
  }
  EXPECT_EQ(fired, c.fired_at);
  EXPECT_FLOAT_EQ(task.elapsed(), c.elapsed_after);
  EXPECT_EQ(task.Over(), !c.loop && !c.fired_at.empty());
  EXPECT_EQ(task.Frame(), c.interval < 0);
}

const std::vector<float> kQuarterSteps(9, 0.25f);

INSTANTIATE_TEST_SUITE_P(
    Kinds, TimerTaskTicks,
    ::testing::Values(
        // 0.5 alone is not enough; the excess carries over.
        TickCase{"LoopHalfSecond", 0.5f, true, kQuarterSteps, {3, 5, 7, 9}, 0.25f},
        // The excess of the first step keeps a zero interval firing every tick.
        TickCase{"LoopZeroKeepsItsExcess", 0, true, {0, 0.25f, 0, 0.25f}, {2, 3, 4}, 0.5f},
        // Shorter than the step: once per tick, and the excess keeps growing.
        TickCase{"LoopShorterThanStep", 0.125f, true, {0.25f, 0.25f, 0.25f}, {1, 2, 3}, 0.375f},
        // A one-shot task ticked by hand fires whenever it is due, also once
        // it is over (only the service keeps it from firing twice).
        TickCase{"DelayZeroWaitsForNonZeroStep", 0, false, {0, 0, 0.25f, 0.25f}, {3, 4}, 0.5f},
        TickCase{"DelayFiresWheneverDue", 0.25f, false, kQuarterSteps, {2, 3, 4, 5, 6, 7, 8, 9}, 0.25f},
        // Per-frame: fires in the first tick even with a zero step, later
        // only when the step is above zero.
        TickCase{"FrameTask", -1, true, {0, 0, 0.25f, 0, 0.5f}, {1, 3, 5}, -1},
        TickCase{"PerFrameOneShot", -1, false, {0.25f, 0, 0.25f}, {1, 3}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimerTask, ClearDropsTheCallbackButKeepsTicking) {
  int calls = 0;
  TimerTask task([&] { ++calls; }, 0.25f, true);
  task.Tick(0.5f);
  task.Clear();
  task.Tick(0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(task.has_callback());
  EXPECT_FLOAT_EQ(task.elapsed(), 0.5f);
}

// Clearing inside the callback must not destroy the callable while it runs
// (ASan sees the freed capture otherwise), and the task stays cleared.
TEST(TimerTask, CallbackMayClearOrTickItsOwnTask) {
  int calls = 0;
  TimerTask* self = nullptr;
  const std::string capture(64, 'x');
  TimerTask task(
      [&, capture] {
        ++calls;
        self->Tick(1);  // re-entrant: the running callback is not called again
        self->Clear();
        EXPECT_EQ(capture.size(), 64u);
      },
      0, true);
  self = &task;
  task.Tick(1);
  task.Tick(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(task.has_callback());
}

TEST(TimerTask, CallbackErrorKeepsTheCallback) {
  int calls = 0;
  TimerTask task(
      [&] {
        if (++calls == 1) throw std::runtime_error("boom");
      },
      0, true);
  EXPECT_THROW(task.Tick(1), std::runtime_error);
  task.Tick(1);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace App
