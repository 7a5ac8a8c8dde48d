// Simulated libraries' threads: delays in the player's clock, run at frame
// starts on the library's own thread, before the main queue drains.
#include "platform/engine/library_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/player.h"
#include "platform/engine/sync_context.h"
#include "platform/engine/time.h"

namespace {

using namespace platform::engine;

struct Trace {
  std::mutex lock;
  std::vector<std::string> events;
  void Add(std::string e) {
    std::lock_guard<std::mutex> g(lock);
    events.push_back(std::move(e));
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> g(lock);
    return std::exchange(events, {});
  }
};

std::string Frame(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

TEST(LibraryThread, DelaysFollowThePlayersClockAndLandInTheFrameTheyAreDue) {
  Player player(PlayerSettings{10, false, 2});  // 0.1 s frames; game time scale 2 is not the clock
  LibraryThread lib("test-lib");
  Trace trace;
  lib.Post(0, [&] { trace.Add(Frame("now")); });
  lib.Post(0.25, [&] { trace.Add(Frame("quarter")); });
  lib.Post(0.1, [&] {
    trace.Add(Frame("tenth"));
    // Posted to the main thread from the library: drained in the same frame.
    SynchronizationContext::Post([&] { trace.Add(Frame("main")); });
  });
  EXPECT_EQ(lib.pending(), 3u);
  player.Step(3);
  EXPECT_EQ(trace.Take(), (std::vector<std::string>{"now@1", "tenth@1", "main@1", "quarter@3"}));
  EXPECT_EQ(lib.pending(), 0u);
}

TEST(LibraryThread, WorkRunsOnTheLibrarysThreadAndPostedInsideWaitsAFrame) {
  Player player(PlayerSettings{0, false, 1});  // frames of length 0: a zero delay still means next frame
  LibraryThread lib("test-lib");
  std::atomic<bool> onLibrary{false}, onMain{true};
  Trace trace;
  lib.Post(0, [&] {
    onLibrary = lib.IsCurrent();
    onMain = MainThread::IsCurrent();
    trace.Add(Frame("first"));
    lib.Post(0, [&] { trace.Add(Frame("second")); });
  });
  player.Step();
  EXPECT_TRUE(onLibrary);
  EXPECT_FALSE(onMain);
  EXPECT_FALSE(lib.IsCurrent());
  player.Step();
  EXPECT_EQ(trace.Take(), (std::vector<std::string>{"first@1", "second@2"}));
}

TEST(LibraryThread, SameDueTimeRunsInPostingOrderAcrossThreadsAndErrorsAreLogged) {
  Player player(PlayerSettings{30, false, 1});
  LibraryThread a("lib-a"), b("lib-b");
  Trace trace;
  LogCapture cap;
  b.Post(0, [&] { trace.Add("b1"); });
  a.Post(0, [&] { trace.Add("a1"); });
  a.Post(0, [] { throw std::runtime_error("library broke"); });
  a.Post(0, [&] { trace.Add("a2"); });
  // Posted from another thread before the frame: same frame.
  std::thread([&] { b.Post(0, [&] { trace.Add("b2"); }); }).join();
  player.Step();
  // Libraries run in the order they were made.
  EXPECT_EQ(trace.Take(), (std::vector<std::string>{"a1", "a2", "b1", "b2"}));
  EXPECT_EQ(cap.Texts(LogLevel::Exception), std::vector<std::string>{"library broke"});
}

TEST(LibraryThread, DestroyedThreadDropsItsWork) {
  Player player(PlayerSettings{30, false, 1});
  std::atomic<int> ran{0};
  {
    LibraryThread lib("short-lived");
    lib.Post(0, [&] { ++ran; });
    lib.Post(5, [&] { ++ran; });
  }
  player.Step(200);
  EXPECT_EQ(ran.load(), 0);
}

}  // namespace
