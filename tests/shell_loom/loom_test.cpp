#include "shell/loom.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "player_fixture.h"

namespace App {
namespace {

using platform::engine::DestroyImmediate;
using platform::engine::GameObject;
using platform::engine::LogCapture;
using platform::engine::LogLevel;
using platform::engine::Time;

// 10 fps: each frame advances the game clock by 0.1 s.
class LoomTest : public testing::PlayerTest {
 protected:
  std::vector<std::string> ran_;
  Loom::Action Record(std::string name) {
    return [this, name] { ran_.push_back(name); };
  }
};

TEST_F(LoomTest, CurrentMakesOneSceneObjectNamedLoom) {
  auto loom = Loom::Current();
  ASSERT_NE(loom, nullptr);
  EXPECT_EQ(Loom::Current(), loom);
  auto go = GameObject::Find("Loom");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<Loom>(), loom);
  EXPECT_FALSE(go->dontDestroyOnLoad());
}

TEST_F(LoomTest, ImmediateActionsRunAtTheNextDrainInQueuingOrder) {
  Loom::QueueOnMainThread(Record("a"));
  Loom::QueueOnMainThread([this] {
    ran_.push_back("b");
    Loom::QueueOnMainThread(Record("queued by b"));
  });
  Loom::QueueOnMainThread(Record("due"), -1);  // delayed queue, already due
  Loom::QueueOnMainThread(Record("c"), 0);
  EXPECT_TRUE(ran_.empty());  // never on the calling thread
  Step();
  EXPECT_EQ(ran_, (std::vector<std::string>{"a", "b", "c", "due"}));
  Step();
  EXPECT_EQ(ran_.back(), "queued by b");
  EXPECT_EQ(ran_.size(), 5u);
}

TEST_F(LoomTest, DelayedItemsFollowTheGameClock) {
  Loom::QueueOnMainThread(Record("later"), 0.25f);
  Step(2);  // clock 0.2
  EXPECT_TRUE(ran_.empty());
  Step();  // clock 0.3
  EXPECT_EQ(ran_, std::vector<std::string>{"later"});

  // A standing clock brings nothing due; immediate work still runs.
  Loom::QueueOnMainThread(Record("delayed"), 0.05f);
  Time::set_timeScale(0);
  Loom::QueueOnMainThread(Record("now"));
  Step(3);
  EXPECT_EQ(ran_, (std::vector<std::string>{"later", "now"}));
  Time::set_timeScale(1);
  Step();
  EXPECT_EQ(ran_.back(), "delayed");
}

TEST_F(LoomTest, ItemsDueInTheSameFrameRunInQueuingOrder) {
  Loom::QueueOnMainThread(Record("0.3s"), 0.3f);
  Loom::QueueOnMainThread(Record("0.1s"), 0.1f);
  Time::set_timeScale(100);  // one frame of the longest game step, 1/3 s
  Step();
  EXPECT_EQ(ran_, (std::vector<std::string>{"0.3s", "0.1s"}));
  Time::set_timeScale(1);
}

TEST_F(LoomTest, ErrorEndsTheFramesDrainAndReachesTheLog) {
  LogCapture log;
  Loom::QueueOnMainThread(Record("first"));
  Loom::QueueOnMainThread([] { throw std::runtime_error("action failed"); });
  Loom::QueueOnMainThread(Record("third"));
  Loom::QueueOnMainThread(Record("due"), -1);
  Step();
  EXPECT_EQ(ran_, std::vector<std::string>{"first"});
  EXPECT_EQ(log.Texts(LogLevel::Exception), std::vector<std::string>{"action failed"});
  // The next frame goes on: the due item runs, the rest of the batch is gone.
  Loom::QueueOnMainThread(Record("next"));
  Step(2);
  EXPECT_EQ(ran_, (std::vector<std::string>{"first", "next", "due"}));
}

TEST_F(LoomTest, MissingActionIsRefusedWhenQueued) {
  Loom::QueueOnMainThread(Record("other caller"));
  EXPECT_THROW(Loom::QueueOnMainThread(nullptr), std::invalid_argument);
  EXPECT_THROW(Loom::QueueOnMainThread(nullptr, 1), std::invalid_argument);
  Step();
  EXPECT_EQ(ran_, std::vector<std::string>{"other caller"});
}

TEST_F(LoomTest, WorkLeftInADestroyedDispatcherNeverRuns) {
  auto old_loom = Loom::Current();
  Loom::QueueOnMainThread(Record("old"));
  Loom::QueueOnMainThread(Record("old delayed"), -1);
  DestroyImmediate(old_loom->gameObject());
  auto loom = Loom::Current();
  ASSERT_NE(loom, nullptr);
  EXPECT_NE(loom, old_loom);
  EXPECT_EQ(loom->gameObject()->name(), "Loom");
  Loom::QueueOnMainThread(Record("new"));
  Step(2);
  EXPECT_EQ(ran_, std::vector<std::string>{"new"});
}

TEST_F(LoomTest, DisabledDispatcherStopsBeingCurrent) {
  auto first = Loom::Current();
  Loom::QueueOnMainThread(Record("first"));
  first->set_enabled(false);
  auto second = Loom::Current();
  EXPECT_NE(second, first);
  Step();
  EXPECT_TRUE(ran_.empty());  // a disabled dispatcher does not drain
}

TEST_F(LoomTest, LastDispatcherCreatedIsCurrent) {
  Loom::Current();
  auto other = GameObject::Create("Other")->AddComponent<Loom>();
  EXPECT_EQ(Loom::Current(), other);
}

TEST_F(LoomTest, NoQueueWhileTheGameIsNotPlaying) {
  StopPlayer();
  EXPECT_EQ(Loom::Current(), nullptr);
  EXPECT_THROW(Loom::QueueOnMainThread(Record("lost")), std::runtime_error);
  EXPECT_THROW(Loom::QueueOnMainThread(Record("lost"), 1), std::runtime_error);
}

TEST_F(LoomTest, ClearDropsQueuedWork) {
  auto loom = Loom::Current();
  Loom::QueueOnMainThread(Record("immediate"));
  Loom::QueueOnMainThread(Record("delayed"), 0.1f);
  loom->Clear();
  Step(3);
  EXPECT_TRUE(ran_.empty());

  // Inside a drain: the rest of the batch goes too.
  Loom::QueueOnMainThread([&] {
    ran_.push_back("clears");
    loom->Clear();
  });
  Loom::QueueOnMainThread(Record("dropped"));
  Loom::QueueOnMainThread(Record("dropped delayed"), -1);
  Step(2);
  EXPECT_EQ(ran_, std::vector<std::string>{"clears"});
}

// Work dropped by a Clear from inside the drain, in either half and also
// when the clearing action then fails, is released when that drain ends, not
// a frame later: the shutdown clears the dispatcher and then disposes the
// script environment in the same call.
TEST_F(LoomTest, WorkDroppedInsideADrainIsReleasedAtOnce) {
  auto loom = Loom::Current();
  LogCapture log;
  for (float delay : {0.0f, -1.0f})
    for (bool fails : {false, true}) {
      auto held = std::make_shared<int>(0);
      std::weak_ptr<int> watch = held;
      Loom::QueueOnMainThread(
          [&loom, fails] {
            loom->Clear();
            if (fails) throw std::runtime_error("failed after clearing");
          },
          delay);
      Loom::QueueOnMainThread([held] { ++*held; }, delay);
      held.reset();
      Step();
      EXPECT_TRUE(watch.expired()) << "delay " << delay << (fails ? ", failing" : "");
    }
  EXPECT_EQ(log.Count("failed after clearing"), 2u);
}

TEST_F(LoomTest, MaxThreadsBelowOneIsRefused) {
  EXPECT_EQ(Loom::maxThreads(), 8);
  EXPECT_THROW(Loom::set_maxThreads(0), std::invalid_argument);
  EXPECT_EQ(Loom::maxThreads(), 8);
}

}  // namespace
}  // namespace App
