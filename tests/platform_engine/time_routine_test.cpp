/*
 * Checks the frame clock and the routines that run on it. With simulated time a frame lasts
 * exactly 1/fps however long the test takes, so frame numbers, times and counts of fixed steps can
 * be worked out by hand; one test uses the wall clock instead. Step(n) advances the clock and
 * resumes routines whose wait is over. Tests built on the Clock fixture use its player, while the
 * plain TESTs build a Player with their own settings and destroy its scene themselves.
 */
#include <gmock/gmock.h>

#include <limits>

#include "engine_fixture.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"

using namespace engine_test;
using ::testing::ElementsAre;

namespace {

// Counts fixed steps and notes the delta seen inside them, which is the fixed step of 0.02 and not
// the length of the frame.
class FixedCounter : public Behaviour {
 public:
  int fixed = 0;
  std::vector<float> fixed_deltas;
  void FixedUpdate() override {
    ++fixed;
    fixed_deltas.push_back(Time::deltaTime());
  }
};

// At 30 frames a second, 3 frames make 0.1 s, the unit the expectations below are built on.
struct Clock : EngineTest {
  Clock() : EngineTest({.fps = 30}) {}
};

TEST_F(Clock, SimulatedFramesScaleAndFixedSteps) {
  auto f = GameObject::Create("f")->AddComponent<FixedCounter>();
  player.Step(3);  // 0.1 s: five fixed steps of 0.02
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_NEAR(Time::time(), 0.1, 1e-6);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 30, 1e-6);
  EXPECT_EQ(f->fixed, 5);
  EXPECT_THAT(f->fixed_deltas, ::testing::Each(0.02f));

  Time::set_timeScale(0.5f);
  // Six frames of 1/30 s add 0.2 s unscaled, giving 0.3, but at half scale only 0.1 s of game
  // time, giving 0.2. That 0.1 s holds five more fixed steps, so the count goes from 5 to 10.
  player.Step(6);
  EXPECT_NEAR(Time::time(), 0.2, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 0.3, 1e-6);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 60, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 30, 1e-6);
  EXPECT_EQ(f->fixed, 10);

  Time::set_timeScale(0);
  // With scale 0 game time and fixed steps stand still, while real time still gains 3/30 s and
  // reaches 0.4.
  player.Step(3);
  EXPECT_NEAR(Time::time(), 0.2, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.4, 1e-6);
  EXPECT_EQ(f->fixed, 10);

  LogCapture cap;
  // A negative scale is not stored: the scale reads 0, as it did before, and one error is logged.
  Time::set_timeScale(-1);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(cap.Texts(LogLevel::Error).size(), 1u);
}

TEST(ClockZeroFrames, FramesOfLengthZeroRunCallbacksWithoutTime) {
  Log::SetStderr(false);
  // A rate of 0 means frames of no length. Frames are still counted and the component is started,
  // but no time builds up for a fixed step.
  Player player({.fps = 0});
  auto c = GameObject::Create("c")->AddComponent<FixedCounter>();
  player.Step(4);
  EXPECT_EQ(Time::frameCount(), 4);
  EXPECT_EQ(Time::time(), 0);
  EXPECT_EQ(Time::realtimeSinceStartup(), 0);
  EXPECT_EQ(c->fixed, 0);
  EXPECT_TRUE(c->started());
  player.DestroyScene();
}

TEST(ClockMaximumDelta, HugeFramesOrScalesAdvanceAThirdOfASecondAtMost) {
  // Without the bound these catch-ups would run for ever.
  Log::SetStderr(false);
  struct Case {
    const char* what;
    PlayerSettings settings;
    float scriptScale;  // < 0: leave the scale as set
  };
  // The first two cases reach the bound through the player settings, the others through the script
  // setter. At 1e-9 fps one frame would last 1e9 seconds.
  const Case cases[] = {
      {"--time-scale 1e30", {.fps = 30, .timeScale = 1e30f}, -1},
      {"--fps 1e-9", {.fps = 1e-9}, -1},
      {"Time.timeScale = 1e30", {.fps = 30}, 1e30f},
      {"Time.timeScale = inf", {.fps = 30}, std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases) {
    Player player(c.settings);
    // Infinity passes this test and is handed to the setter; -1 leaves the scale from the settings
    // alone.
    if (c.scriptScale >= 0) Time::set_timeScale(c.scriptScale);
    auto f = GameObject::Create("f")->AddComponent<FixedCounter>();
    player.Step(3);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime()) << c.what;
    // Three frames, each cut to 1/3 s, make 1 s, which holds 50 fixed steps of 0.02.
    EXPECT_NEAR(Time::time(), 1.0, 1e-5) << c.what;
    EXPECT_EQ(f->fixed, 50) << c.what;
    player.DestroyScene();
  }
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3);
}

TEST(ClockRealtime, FramesFollowTheWallClock) {
  Log::SetStderr(false);
  Player player({.fps = 100, .realtime = true});
  player.Step(3);
  // Each frame is paced to at least 10 ms of wall time.
  EXPECT_GE(Time::unscaledTime(), 0.025f);
  EXPECT_GE(Time::realtimeSinceStartup(), Time::unscaledTime());
  EXPECT_GT(Time::deltaTime(), 0);
  player.DestroyScene();
}

// Records the frames at which its timer fires.
class Timer : public Behaviour {
 public:
  std::vector<int> fired;
  std::vector<int> ended;
  // self is a plain pointer copied into the coroutine, so the routine does not keep its behaviour
  // alive.
  static Routine Every(Timer* self, double seconds, int count) {
    for (int i = 0; i < count; ++i) {
      co_await WaitForSecondsRealtime{seconds};
      self->fired.push_back(Time::frameCount());
    }
    self->ended.push_back(Time::frameCount());
  }
};

using Routines = Clock;

TEST_F(Routines, RealtimeWaitsIgnoreTimeScale) {
  auto t = GameObject::Create("t")->AddComponent<Timer>();
  player.Step();  // frame 1, realtime 1/30
  Time::set_timeScale(0);
  auto h = t->StartRoutine(Timer::Every(t.get(), 0.1, 3));
  EXPECT_TRUE(h.running());
  player.Step(9);
  // Waits of 3 frames each, begun at frames 1, 4 and 7.
  EXPECT_THAT(t->fired, ElementsAre(4, 7, 10));
  // No wait follows the last firing, so the routine ends in the same frame, 10.
  EXPECT_THAT(t->ended, ElementsAre(10));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(t->routineCount(), 0u);
}

TEST_F(Routines, FirstStepRunsInsideStartAndZeroWaitsTakeOneFrame) {
  auto t = GameObject::Create("t")->AddComponent<Timer>();
  std::vector<int> steps;
  // The list is a parameter and not a capture: the lambda object dies at the end of this
  // statement, while the coroutine lives on and would read captures from freed memory.
  t->StartRoutine([](std::vector<int>& s) -> Routine {
    for (;;) {
      s.push_back(Time::frameCount());
      co_await WaitForSecondsRealtime{0};
    }
  }(steps));
  EXPECT_THAT(steps, ElementsAre(0));
  player.Step(3);
  EXPECT_THAT(steps, ElementsAre(0, 1, 2, 3));
}

TEST_F(Routines, StopOnDestroyDeactivationAndError) {
  LogCapture cap;
  auto go = GameObject::Create("t");
  auto t = go->AddComponent<Timer>();
  auto captured = std::make_shared<int>(0);
  std::weak_ptr<int> watch = captured;
  auto endless = [](std::shared_ptr<int> n) -> Routine {
    for (;;) {
      ++*n;
      co_await WaitForNextFrame{};
    }
  };
  auto h1 = t->StartRoutine(endless(captured));
  // From here the copy held by the coroutine is the only owner, so watch expires exactly when the
  // coroutine is destroyed.
  captured.reset();
  player.Step(2);
  // One increment came from the start itself and one from each of the two steps.
  EXPECT_EQ(*watch.lock(), 3);

  // Deactivation ends routines; starting one on an inactive object fails.
  go->SetActive(false);
  EXPECT_FALSE(h1.running());
  EXPECT_TRUE(watch.expired());  // the routine's captures are released
  EXPECT_FALSE(t->StartRoutine(endless(std::make_shared<int>(0))).running());
  EXPECT_EQ(cap.Texts(LogLevel::Error).size(), 1u);
  // Needed for the parts below, since a routine cannot start on an inactive object.
  go->SetActive(true);

  // An error ends the routine and is reported once.
  auto failing = [](int* after) -> Routine {
    // Waiting first makes the error arise during a step and not inside StartRoutine.
    co_await WaitForNextFrame{};
    throw std::runtime_error("routine broke");
    ++*after;
  };
  int after = 0;
  auto h2 = t->StartRoutine(failing(&after));
  // The first step raises the error; the second shows that it is not reported again.
  player.Step(2);
  EXPECT_FALSE(h2.running());
  EXPECT_EQ(cap.Count("routine broke"), 1u);

  // Destroying the behaviour ends routines, also from inside a step.
  auto self_kill = [](std::shared_ptr<Timer> b) -> Routine {
    co_await WaitForNextFrame{};
    // The routine destroys its own behaviour while it is running. It may go on to its next wait,
    // but must not be resumed from there.
    DestroyImmediate(b);
    co_await WaitForNextFrame{};
    ADD_FAILURE() << "ran after destruction";
  };
  auto h3 = t->StartRoutine(self_kill(t));
  player.Step(3);
  EXPECT_FALSE(h3.running());
  EXPECT_TRUE(IsNull(t));
}

TEST_F(Routines, StepFunctionsAndConditions) {
  auto t = GameObject::Create("t")->AddComponent<Timer>();
  bool open = false;
  int calls = 0;
  // The function is called once per step and returns the next wait, or nullopt to end. The first
  // call happens inside StartRoutine; while open is false the two frames only test the condition,
  // so calls stays 1.
  auto h = t->StartRoutine(Routine::FromSteps([&]() -> std::optional<RoutineWait> {
    ++calls;
    if (calls == 1) return WaitUntil{[&] { return open; }};
    return std::nullopt;
  }));
  player.Step(2);
  EXPECT_EQ(calls, 1);
  open = true;
  player.Step();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(h.running());
}

}  // namespace
