#include "shell/timer_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "player_fixture.h"

namespace App {
namespace {

using platform::engine::GameObject;
using platform::engine::LogCapture;
using platform::engine::LogLevel;
using platform::engine::Time;

// 25 fps: every frame of 0.04 s runs two fixed steps of 0.02 s.
class TimerManagerTest : public testing::PlayerTest {
 protected:
  void SetUp() override {
    StartPlayer(25);
    tm_ = GameObject::Create("Game")->AddComponent<TimerManager>();
  }
  std::shared_ptr<TimerManager> tm_;
};

TEST_F(TimerManagerTest, EachKindAdvancesOnItsOwnTick) {
  int fixed_loop = 0, frame_loop = 0, frame_cb = 0, frame_once = 0, fixed_once = 0;
  auto fixed_loop_task = tm_->Loop([&] { ++fixed_loop; }, 0.01f);
  auto frame_loop_task = tm_->Loop([&] { ++frame_loop; }, -1);
  auto frame_task = tm_->Frame([&] { ++frame_cb; });
  auto frame_once_task = tm_->Delay([&] { ++frame_once; }, -1);
  auto fixed_once_task = tm_->Delay([&] { ++fixed_once; }, 0);
  EXPECT_FALSE(fixed_loop_task->Frame());
  EXPECT_TRUE(frame_loop_task->Frame());
  EXPECT_TRUE(frame_task->Frame());
  EXPECT_TRUE(frame_once_task->Frame());
  EXPECT_FALSE(fixed_once_task->Frame());
  EXPECT_FALSE(tm_->on());  // switched on when the component starts

  Step();
  EXPECT_TRUE(tm_->on());
  EXPECT_EQ(fixed_loop, 2);
  EXPECT_EQ(frame_loop, 1);
  EXPECT_EQ(frame_cb, 1);
  EXPECT_EQ(frame_once, 1);
  EXPECT_EQ(fixed_once, 1);
  // Fired one-shot tasks leave the list in the tick they fired in.
  EXPECT_TRUE(frame_once_task->Over());
  EXPECT_TRUE(fixed_once_task->Over());
  EXPECT_EQ(tm_->count(), 3u);

  Step(2);
  EXPECT_EQ(fixed_loop, 6);  // once per fixed step, never twice
  EXPECT_EQ(frame_loop, 3);
  EXPECT_EQ(frame_cb, 3);
  EXPECT_EQ(frame_once, 1);
  EXPECT_EQ(fixed_once, 1);
  // A loop shorter than the step keeps the growing excess.
  EXPECT_NEAR(fixed_loop_task->elapsed(), 0.06f, 1e-5f);
}

TEST_F(TimerManagerTest, NothingAdvancesWhileStopped) {
  int fired = 0, frames = 0;
  auto task = tm_->Delay([&] { ++fired; }, 0.05f);
  tm_->Frame([&] { ++frames; });
  Step();  // two fixed steps: 0.04 gathered
  tm_->Stop();
  Step(5);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(frames, 1);
  EXPECT_NEAR(task->elapsed(), 0.04f, 1e-6f);
  tm_->Begin();
  Step();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(frames, 2);
}

TEST_F(TimerManagerTest, FrameTaskNeedsAFrameStepAboveZeroAfterItsFirstFrame) {
  StartPlayer(0);
  tm_ = GameObject::Create("Game")->AddComponent<TimerManager>();
  int frames = 0, fixed = 0;
  tm_->Frame([&] { ++frames; });
  tm_->Loop([&] { ++fixed; }, 0);
  Step(3);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(fixed, 0);  // a still clock runs no fixed steps
}

TEST_F(TimerManagerTest, TaskAddedByACallbackIsAdvancedInTheSamePass) {
  std::vector<std::string> log;
  bool added = false;
  tm_->Loop(
      [&] {
        log.push_back("loop@" + std::to_string(Time::fixedTime()));
        if (!added) {
          added = true;
          tm_->Delay([&] { log.push_back("delay@" + std::to_string(Time::fixedTime())); }, 0);
        }
      },
      0);
  Step();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1], "delay@" + std::to_string(0.02f));
}

// Each task records the fixed step it fired in; B acts on the others.
class TimerRemovalTest : public TimerManagerTest {
 protected:
  void MakeTasks(std::function<void()> b_action) {
    a_ = tm_->Loop([&] { fired_.push_back("A"); }, 0);
    b_ = tm_->Loop(
        [this, b_action] {
          fired_.push_back("B");
          if (!acted_) {
            acted_ = true;
            b_action();
          }
        },
        0);
    c_ = tm_->Loop([&] { fired_.push_back("C"); }, 0);
  }
  void FixedStep() { tm_->FixedUpdate(); }

  std::shared_ptr<TimerTask> a_, b_, c_;
  std::vector<std::string> fired_;
  bool acted_ = false;
};

TEST_F(TimerRemovalTest, RemovingAnEarlierTaskDoesNotMakeTheNextOneMissItsTick) {
  tm_->Begin();
  MakeTasks([&] { tm_->Remove(a_); });
  FixedStep();
  EXPECT_EQ(fired_, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_FALSE(a_->has_callback());
  FixedStep();
  EXPECT_EQ(fired_, (std::vector<std::string>{"A", "B", "C", "B", "C"}));
  EXPECT_EQ(tm_->tasks(), (std::vector<std::shared_ptr<TimerTask>>{b_, c_}));
}

TEST_F(TimerRemovalTest, RemovalTakesEffectAtOnce) {
  tm_->Begin();
  MakeTasks([&] { tm_->Remove(c_); });
  FixedStep();
  EXPECT_EQ(fired_, (std::vector<std::string>{"A", "B"}));
}

TEST_F(TimerRemovalTest, TaskMayRemoveItself) {
  tm_->Begin();
  MakeTasks([&] { tm_->Remove(b_); });
  FixedStep();
  FixedStep();
  EXPECT_EQ(fired_, (std::vector<std::string>{"A", "B", "C", "A", "C"}));
  EXPECT_FALSE(b_->has_callback());
}

TEST_F(TimerRemovalTest, ClearDuringAPassStopsIt) {
  tm_->Begin();
  MakeTasks([&] { tm_->Clear(); });
  FixedStep();
  FixedStep();
  EXPECT_EQ(fired_, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(tm_->count(), 0u);
  // Cleared tasks keep their callbacks but are no longer advanced.
  EXPECT_TRUE(a_->has_callback());
  EXPECT_TRUE(c_->has_callback());
}

TEST_F(TimerManagerTest, RemoveOnlyTouchesListedTasks) {
  int fired = 0;
  auto task = tm_->Loop([&] { ++fired; }, 1);
  tm_->Remove(task);
  EXPECT_EQ(tm_->count(), 0u);
  EXPECT_FALSE(task->has_callback());

  auto kept = tm_->Loop([&] { ++fired; }, 1);
  tm_->Clear();
  tm_->Remove(kept);  // no longer listed
  EXPECT_TRUE(kept->has_callback());
  TimerTask own([&] { ++fired; }, 0, true);  // made by a script: never listed
  tm_->Remove(std::shared_ptr<TimerTask>(&own, [](TimerTask*) {}));
  EXPECT_TRUE(own.has_callback());
  tm_->Remove(nullptr);
  Step(3);
  EXPECT_EQ(fired, 0);
}

TEST_F(TimerManagerTest, ManyRemovalsKeepOrderAndPositions) {
  std::vector<std::shared_ptr<TimerTask>> tasks;
  std::vector<int> fired;
  for (int i = 0; i < 100; ++i) tasks.push_back(tm_->Loop([&fired, i] { fired.push_back(i); }, 0));
  for (int i = 0; i < 100; ++i)
    if (i % 3 != 0) tm_->Remove(tasks[i]);
  tm_->Begin();
  tm_->FixedUpdate();
  std::vector<int> expected;
  for (int i = 0; i < 100; i += 3) expected.push_back(i);
  EXPECT_EQ(fired, expected);
  // Removal still finds tasks after the list was compacted.
  tm_->Remove(tasks[99]);
  EXPECT_EQ(tm_->count(), expected.size() - 1);
}

TEST_F(TimerManagerTest, MissingCallbackMakesNoTask) {
  EXPECT_EQ(tm_->Loop(nullptr, 1), nullptr);
  EXPECT_EQ(tm_->Delay(nullptr, 1), nullptr);
  EXPECT_EQ(tm_->Frame(nullptr), nullptr);
  EXPECT_EQ(tm_->count(), 0u);
}

// A callback error leaves the tick and reaches the log; the tasks behind it
// wait for the next tick, and a one-shot task that fired before the error
// never fires a second time.
TEST_F(TimerManagerTest, CallbackErrorEndsThePassButNotTheNextFrame) {
  LogCapture log;
  int once = 0, after = 0, throws = 0;
  auto one_shot = tm_->Delay([&] { ++once; }, -1);
  tm_->Frame([&] {
    if (++throws == 1) throw std::runtime_error("timer callback failed");
  });
  tm_->Frame([&] { ++after; });

  Step();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(log.Texts(LogLevel::Exception), std::vector<std::string>{"timer callback failed"});
  EXPECT_EQ(tm_->count(), 3u);  // the fired one-shot waits, over

  Step();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(throws, 2);
  EXPECT_EQ(tm_->count(), 2u);
  EXPECT_FALSE(one_shot->has_callback());
}

TEST_F(TimerManagerTest, InstanceIsPlainStorage) {
  TimerManager::SetInstance(tm_);
  EXPECT_EQ(TimerManager::Instance(), tm_);
  TimerManager::SetInstance(nullptr);
  EXPECT_EQ(TimerManager::Instance(), nullptr);
}

}  // namespace
}  // namespace App
