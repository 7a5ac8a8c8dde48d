// The ad runtime's main-thread dispatcher: inline on the main thread,
// through the captured context, or through the hidden pump.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "mediation/internal.h"
#include "platform/engine/destroy.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/player.h"
#include "platform/engine/scene.h"
#include "platform/engine/sync_context.h"

namespace {

using namespace Talvoren::Mediation;
namespace eng = platform::engine;

// The pump is recognised by its name among the root objects. Returning the objects themselves lets
// a test check both how many there are and whether they are still the same ones.
std::vector<std::shared_ptr<eng::GameObject>> PumpObjects() {
  std::vector<std::shared_ptr<eng::GameObject>> out;
  for (auto& go : eng::Scene::AllRootObjects())
    if (go->name() == kOstrelThreadPumpName) out.push_back(go);
  return out;
}

// A fresh dispatcher per test; `context` says whether the main thread has a
// synchronisation context (off: the host's --no-sync-context).
class DispatchTest : public ::testing::Test {
 protected:
  // The context is switched first because the capture takes whatever is current at that moment.
  // The reset in between drops the pump and queue of an earlier test, and the calling thread
  // becomes the main thread.
  void Start(bool context) {
    eng::SynchronizationContext::SetMainContextCurrent(context);
    Internal::ResetDispatcherForTesting();
    Internal::CaptureOstrelSynchronizationContext();
  }
  void SetUp() override { eng::Log::SetStderr(false); }
  void TearDown() override {
    // A test may have destroyed the player, but the last frame needs one, so it is made again.
    if (!player) player.emplace(eng::PlayerSettings{30, false, 1});
    player->Step();  // nothing queued outlives the test
    player->DestroyScene();
    Internal::ResetDispatcherForTesting();
    // The switch outlives the fixture, so it is turned back on for the next test.
    eng::SynchronizationContext::SetMainContextCurrent(true);
  }
  // Runs on another thread and waits for it.
  template <class F>
  static void OffMain(F f) {
    // Joining here keeps the references captured by the action valid and lets the checks below
    // read its results without a lock.
    std::thread(f).join();
  }

  // It is optional so that a test can drop the player and leave play mode.
  std::optional<eng::Player> player{std::in_place, eng::PlayerSettings{30, false, 1}};
};

// No frame is stepped, so whatever ran did so inside the dispatch call. A null action is ignored,
// and one that throws does not stop those after it.
TEST_F(DispatchTest, OnTheMainThreadActionsRunAtOnceAndTheirErrorsAreLogged) {
  Start(true);
  eng::LogCapture cap;
  std::vector<std::string> ran;
  Internal::DispatchToOstrelThread(nullptr);
  Internal::DispatchToOstrelThread([&] { ran.push_back("one"); });
  Internal::DispatchToOstrelThread([] { throw std::runtime_error("action broke"); });
  Internal::DispatchToOstrelThread([&] { ran.push_back("two"); });
  EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(cap.Texts(eng::LogLevel::Exception), std::vector<std::string>{"action broke"});
  EXPECT_TRUE(TalvorenSdk::IsOstrelThread());
  // It starts as true, so the false afterwards proves that the other thread really wrote its
  // answer.
  bool other = true;
  OffMain([&] { other = TalvorenSdk::IsOstrelThread(); });
  EXPECT_FALSE(other);
}

TEST_F(DispatchTest, BeforeTheHookNoThreadIsTheMainThreadAndWorkWaitsForThePump) {
  Internal::ResetDispatcherForTesting();
  EXPECT_FALSE(TalvorenSdk::IsOstrelThread());
  int ran = 0;
  Internal::DispatchToOstrelThread([&] { ++ran; });  // even on the main thread: queued
  OffMain([&] { Internal::DispatchToOstrelThread([&] { ++ran; }); });
  // Without the hook there is neither a context nor a pump, so frames pass and both actions stay
  // queued. They are kept, not lost.
  player->Step(2);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(PumpObjects().empty());
  // With the context off, the late hook has to use the pump, which then runs both waiting actions
  // in one frame.
  eng::SynchronizationContext::SetMainContextCurrent(false);
  Internal::CaptureOstrelSynchronizationContext();  // the hook, late
  player->Step();
  EXPECT_EQ(ran, 2);
}

TEST_F(DispatchTest, WithAContextOtherThreadsPostAndTheQueueStaysEmpty) {
  Start(true);
  std::atomic<bool> onMain{false};
  OffMain([&] { Internal::DispatchToOstrelThread([&] { onMain = eng::MainThread::IsCurrent(); }); });
  // The action went straight to the context, so the pump's own queue holds nothing and the context
  // holds one entry until the next frame.
  EXPECT_EQ(Internal::PendingActionCount(), 0u);
  EXPECT_EQ(eng::SynchronizationContext::pending(), 1u);
  player->Step();
  EXPECT_TRUE(onMain);
}

TEST_F(DispatchTest, WithoutAContextThePumpRunsEveryQueuedActionNextFrameInOrder) {
  Start(false);
  eng::LogCapture cap;
  std::vector<int> ran;
  OffMain([&] {
    for (int i = 0; i < 12; ++i)
      Internal::DispatchToOstrelThread([&ran, i] {
        // Action 1 throws before it records itself, so 1 is missing from the list, but 2 to 11
        // still run in the same frame.
        if (i == 1) throw std::runtime_error("second broke");
        ran.push_back(i);
        // From the pump, on the main thread: at once.
        if (i == 0) Internal::DispatchToOstrelThread([&ran] { ran.push_back(100); });
      });
  });
  EXPECT_EQ(Internal::PendingActionCount(), 12u);
  player->Step();
  // The nested dispatch from action 0 runs inside it, which puts 100 between 0 and 2 instead of at
  // the end.
  EXPECT_EQ(ran, (std::vector<int>{0, 100, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(cap.Texts(eng::LogLevel::Exception), std::vector<std::string>{"second broke"});
  EXPECT_GE(Internal::Pump()->bufferCapacity(), 12u);  // grown, kept
}

TEST_F(DispatchTest, OnePumpObjectHiddenAndKeptAcrossSceneLoads) {
  Start(false);
  Internal::EnsureOstrelThreadPump();
  // Asking again, here from another thread, must not produce a second pump.
  OffMain([] { Internal::EnsureOstrelThreadPump(); });
  auto pumps = PumpObjects();
  ASSERT_EQ(pumps.size(), 1u);
  EXPECT_EQ(int(pumps[0]->hideFlags()), 61);
  EXPECT_EQ(pumps[0]->components().size(), 2u);  // the transform and the pump
  eng::SceneManager::LoadScene([] {});
  // Loading a scene keeps the same object, not an equal replacement.
  EXPECT_EQ(PumpObjects(), pumps);
  EXPECT_EQ(eng::Scene::GetDontDestroyOnLoadObjects(), pumps);
}

TEST_F(DispatchTest, OutsidePlayModeNoPumpIsMade) {
  Internal::ResetDispatcherForTesting();
  eng::SynchronizationContext::SetMainContextCurrent(false);
  // The player has to go before the capture, because the hook would otherwise make a pump.
  player.reset();  // no player: an editor outside play mode
  Internal::CaptureOstrelSynchronizationContext();
  Internal::EnsureOstrelThreadPump();
  EXPECT_TRUE(PumpObjects().empty());
}

TEST_F(DispatchTest, WorkQueuedAfterThePumpIsDestroyedStillRuns) {
  Start(false);
  int ran = 0;
  OffMain([&] { Internal::DispatchToOstrelThread([&] { ++ran; }); });
  // Destroyed with work waiting, then more work from another thread.
  eng::DestroyImmediate(PumpObjects().at(0));
  // This action arrives when no pump exists. Together with the one already waiting, it must be run
  // by a replacement, and the count at the end shows that just one was made.
  OffMain([&] { Internal::DispatchToOstrelThread([&] { ++ran; }); });
  player->Step(2);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(PumpObjects().size(), 1u);
}

// 8 threads, 10,000 actions each: all on the main thread, each once, each
// thread's in its order.
void RunStress(eng::Player& player) {
  constexpr int kThreads = 8, kEach = 10000;
  // The outer vector gets its full size before the threads start, so it never moves. The inner
  // ones are written by the dispatched actions on the main thread, which is why no lock is needed.
  std::vector<std::vector<int>> seen(kThreads);  // main thread only
  std::atomic<int> offMain{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        Internal::DispatchToOstrelThread([&, t, i] {
          // The counter is atomic because a wrongly placed action would raise it from another
          // thread.
          if (!eng::MainThread::IsCurrent()) ++offMain;
          seen[t].push_back(i);
        });
    });
  size_t total = 0;
  // Frames run while the threads are still dispatching, so adding and draining overlap. The frame
  // limit ends the loop if an action is lost, and the size check then fails.
  for (int frames = 0; total < size_t(kThreads) * kEach && frames < 100000; ++frames) {
    player.Step();
    total = 0;
    for (auto& s : seen) total += s.size();
  }
  for (auto& th : threads) th.join();
  // With every thread finished, one more frame brings out anything that was run twice.
  player.Step();
  EXPECT_EQ(offMain.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t(kEach)) << t;
    // The value at position i must be i, which together with the size rules out losses, repeats
    // and reordering within a thread.
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << t;
  }
}

TEST_F(DispatchTest, EightThreadsThroughTheContext) {
  Start(true);
  RunStress(*player);
  // The pump's queue must be empty because each action went through the context.
  EXPECT_EQ(Internal::PendingActionCount(), 0u);
}

TEST_F(DispatchTest, EightThreadsThroughThePump) {
  Start(false);
  RunStress(*player);
  // This is the opposite check: with the context off, nothing may have been posted to it.
  EXPECT_EQ(eng::SynchronizationContext::pending(), 0u);
}

}  // namespace
