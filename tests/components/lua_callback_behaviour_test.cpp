/*
 * Tests a component that keeps named chains of callbacks and runs timers on them. Dispatch tests
 * call a chain by name and compare the fixture's call log, while timer tests step a player at a
 * fixed frame rate and compare the frame in which each call lands. Further tests cover callbacks
 * that throw, change the chain or destroy the component, and use a weak pointer to see that
 * destruction releases what the callbacks hold.
 */
#include "components/lua_callback_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"

namespace {

using App::LuaCallbackBehaviour;
using App::ScriptArg;
using Callback = LuaCallbackBehaviour::LuaCallback;
using namespace platform::engine;

class LuaCallbackBehaviourTest : public ::testing::Test {
 protected:
  // At 10 frames a second each Step advances 0.1 s, which the frame numbers in the timer tests
  // depend on.
  LuaCallbackBehaviourTest() : player(PlayerSettings{.fps = 10}) {
    Log::SetStderr(false);
    go = GameObject::Create("model");
    cb = go->AddComponent<LuaCallbackBehaviour>();
  }
  ~LuaCallbackBehaviourTest() override {
    // The time scale is global, and one test sets it to 0, so it is put back for the tests that
    // follow.
    Time::set_timeScale(1);
    player.DestroyScene();
  }

  // A callback that appends `tag` to the call log.
  Callback Recorder(std::string tag) {
    return Callback([this, tag](const ScriptArg&) { calls.push_back(tag); });
  }
  // A callback that logs the frame and real time of each call.
  Callback Clock(std::string tag) {
    return Callback([this, tag](const ScriptArg& a) {
      EXPECT_TRUE(a.isNull()) << "timers pass null";
      calls.push_back(tag + "@" + std::to_string(Time::frameCount()));
    });
  }

  // Members are destroyed in reverse order, so player outlives the object and component pointers
  // declared below it.
  Player player;
  std::shared_ptr<GameObject> go;
  std::shared_ptr<LuaCallbackBehaviour> cb;
  std::vector<std::string> calls;
};

TEST_F(LuaCallbackBehaviourTest, DispatchCallsTheChainInOrderWithTheArgument) {
  std::vector<ScriptArg> seen;
  cb->AddLuaCallback("hit", Recorder("a"));
  cb->AddLuaCallback("hit", Callback([&](const ScriptArg& a) { seen.push_back(a); }));
  cb->AddLuaCallback("hit", Recorder("c"));
  // Names differ by case: "Hit" is a chain of its own, and a dispatch of "hit" does not call it.
  cb->AddLuaCallback("Hit", Recorder("other case"));
  cb->DispatchLuaCallback("hit", ScriptArg(42));
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], ScriptArg(42));

  // Unknown, cleared and emptied names call nothing.
  calls.clear();
  cb->DispatchLuaCallback("never");
  cb->ClearLuaCallback("Hit");
  cb->DispatchLuaCallback("Hit");
  // Clearing empties the chain but keeps its entry, so HasEntry stays true although nothing is
  // called.
  EXPECT_TRUE(cb->HasEntry("Hit"));
  EXPECT_TRUE(calls.empty());

  // After a clear, an add leaves exactly the new callback.
  cb->AddLuaCallback("Hit", Recorder("new"));
  cb->DispatchLuaCallback("Hit");
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

TEST_F(LuaCallbackBehaviourTest, RemovalTakesTheLastOccurrence) {
  Callback f = Recorder("f"), g = Recorder("g");
  cb->AddLuaCallback("e", f);
  cb->AddLuaCallback("e", g);
  cb->AddLuaCallback("e", f);
  // The chain f, g, f loses its last f and becomes f, g. Removing the first one would have left g,
  // f.
  cb->RemoveLuaCallback("e", f);
  cb->DispatchLuaCallback("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"f", "g"}));

  // A callback the chain does not hold, and a name without entry, change nothing.
  calls.clear();
  cb->RemoveLuaCallback("e", Recorder("f"));  // same behaviour, other identity
  cb->RemoveLuaCallback("none", f);
  EXPECT_FALSE(cb->HasEntry("none"));
  cb->DispatchLuaCallback("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"f", "g"}));

  // Removing the last callbacks leaves the entry present and empty.
  cb->RemoveLuaCallback("e", f);
  cb->RemoveLuaCallback("e", g);
  EXPECT_TRUE(cb->HasEntry("e"));
  EXPECT_EQ(cb->CallbackCount("e"), 0u);
}

TEST_F(LuaCallbackBehaviourTest, NullCallbackOnlyCreatesAnEmptyEntry) {
  // A null callback is not stored, but the name still gets its entry. On a chain that already has
  // callbacks it changes nothing.
  cb->AddLuaCallback("n", Callback());
  EXPECT_TRUE(cb->HasEntry("n"));
  EXPECT_EQ(cb->CallbackCount("n"), 0u);
  cb->AddLuaCallback("n", Recorder("x"));
  cb->AddLuaCallback("n", nullptr);
  EXPECT_EQ(cb->CallbackCount("n"), 1u);
}

TEST_F(LuaCallbackBehaviourTest, ChangesDuringADispatchApplyFromTheNextOne) {
  Callback late = Recorder("late");
  Callback second = Recorder("second");
  // The dispatch works on the chain as it stood at the start: `second` still runs after its
  // removal, and `late` waits for the next dispatch. That one adds `late` once more, which again
  // does not run until later.
  cb->AddLuaCallback("e", Callback([&](const ScriptArg&) {
                       calls.push_back("first");
                       cb->AddLuaCallback("e", late);
                       cb->RemoveLuaCallback("e", second);
                     }));
  cb->AddLuaCallback("e", second);
  cb->DispatchLuaCallback("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  cb->DispatchLuaCallback("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(LuaCallbackBehaviourTest, ThrowingCallbackStopsTheRestAndReachesTheCaller) {
  cb->AddLuaCallback("e", Recorder("a"));
  cb->AddLuaCallback("e", Callback([](const ScriptArg&) { throw std::runtime_error("boom"); }));
  cb->AddLuaCallback("e", Recorder("never"));
  // The inner catch checks the message and throws again, so EXPECT_THROW can still check the type.
  EXPECT_THROW(
      {
        try {
          cb->DispatchLuaCallback("e");
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "boom");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(LuaCallbackBehaviourTest, CountedTimerWaitsAfterEachCallAndCompletesWithTheLast) {
  // 10 frames a second: a 0.25 s wait that starts at 0 ends in frame 3
  // (0.3 s); the next one starts there, so the calls land in frames 3, 6, 9
  // and not 3, 5, 8: lateness is not made up.
  cb->SetTimerCount(0.25f, 3, Clock("tick"), Clock("done"));
  player.Step(12);
  EXPECT_EQ(calls, (std::vector<std::string>{"tick@3", "tick@6", "tick@9", "done@9"}));
  // The routine ends with the last call, so nothing goes on running after "done".
  EXPECT_EQ(cb->routineCount(), 0u);
}

TEST_F(LuaCallbackBehaviourTest, CountedTimerWithoutCountCompletesBeforeReturning) {
  // With nothing to count, "done" is called inside SetTimerCount, before any Step. The 15 frames
  // cover 1.5 s, longer than the 1 s wait, and still bring no tick.
  for (int count : {0, -2}) {
    calls.clear();
    cb->SetTimerCount(1.0f, count, Clock("tick"), Clock("done"));
    EXPECT_EQ(calls, (std::vector<std::string>{"done@" + std::to_string(Time::frameCount())})) << count;
    player.Step(15);
    EXPECT_EQ(calls.size(), 1u);
  }
}

TEST_F(LuaCallbackBehaviourTest, TimersRunInRealTimeWhileTheTimeScaleIsZero) {
  Time::set_timeScale(0);
  cb->SetTimerOnce(0.25f, Clock("once"));
  cb->SetTimerLoop(0.35f, Clock("loop"));
  cb->SetTimerCount(0.25f, 2, nullptr, Clock("done"));  // no callback: still waits and counts
  player.Step(9);
  // At 0.1 s a frame, 0.25 s ends in frame 3 and 0.35 s in frame 4. The loop comes again at 8, and
  // the two counted waits end at 3 and 6, so "done" lands in frame 6.
  EXPECT_EQ(calls, (std::vector<std::string>{"once@3", "loop@4", "done@6", "loop@8"}));
  EXPECT_EQ(Time::time(), 0.0f);
}

TEST_F(LuaCallbackBehaviourTest, NoTimerFiresTwiceInOneFrame) {
  // Frames of a full second against waits of 0 and 0.01 s.
  Player slow(PlayerSettings{.fps = 1});
  int zero = 0, tiny = 0, counted = 0;
  cb->SetTimerLoop(0, Callback([&](const ScriptArg&) { ++zero; }));
  cb->SetTimerLoop(0.01f, Callback([&](const ScriptArg&) { ++tiny; }));
  cb->SetTimerCount(0.01f, 100, Callback([&](const ScriptArg&) { ++counted; }), nullptr);
  EXPECT_EQ(zero + tiny + counted, 0) << "the first step only begins the wait";
  // Each of the five frames lasts 1 s, room for a hundred waits of 0.01 s, yet each timer fires
  // once per frame and does not catch up.
  slow.Step(5);
  EXPECT_EQ(zero, 5);
  EXPECT_EQ(tiny, 5);
  EXPECT_EQ(counted, 5);
}

TEST_F(LuaCallbackBehaviourTest, ErrorInATimerCallbackEndsThatTimerOnly) {
  LogCapture log;
  cb->SetTimerCount(0.1f, 3, Callback([](const ScriptArg&) { throw std::runtime_error("timer failed"); }),
                    Clock("never"));
  cb->SetTimerLoop(0.1f, Clock("loop"));
  player.Step(3);
  // The first error ends the counted timer, so it is logged once although three calls were due,
  // and the completion callback is not run. The loop beside it keeps going.
  EXPECT_EQ(log.Count("timer failed"), 1u);
  EXPECT_EQ(calls, (std::vector<std::string>{"loop@1", "loop@2", "loop@3"}));
}

TEST_F(LuaCallbackBehaviourTest, DestroyingEndsEveryTimerAndReleasesEveryCallback) {
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  auto holding = [&](std::string tag) {
    // Each callback holds its own copy of the token. After token.reset() below, `watch` expires
    // only when the last of them is released, so one forgotten callback would show.
    return Callback([this, tag, token](const ScriptArg&) { calls.push_back(tag); });
  };
  cb->SetTimerLoop(0.1f, holding("loop"));
  cb->SetTimerOnce(5, holding("once"));
  cb->SetTimerCount(0.1f, 50, holding("count"), holding("done"));
  cb->AddLuaCallback("e", holding("named"));
  token.reset();
  player.Step(2);
  // Within a frame the timers fire in the order they were set. The 5 s timer is still waiting and
  // keeps its callback alive.
  EXPECT_EQ(calls, (std::vector<std::string>{"loop", "count", "loop", "count"}));
  EXPECT_FALSE(watch.expired());

  DestroyImmediate(cb);
  EXPECT_TRUE(watch.expired());
  player.Step(5);
  EXPECT_EQ(calls.size(), 4u);
  // A destroyed component takes no new references.
  cb->AddLuaCallback("e", Recorder("late"));
  EXPECT_FALSE(cb->HasEntry("e"));
}

TEST_F(LuaCallbackBehaviourTest, CallbacksOnANeverWokenComponentAreReleasedToo) {
  // The object is inactive before the component is added, so the component is not woken; its
  // callbacks must be released all the same.
  auto hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  auto c = hidden->AddComponent<LuaCallbackBehaviour>();
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  c->AddLuaCallback("e", Callback([token](const ScriptArg&) {}));
  token.reset();
  DestroyImmediate(hidden);
  EXPECT_TRUE(watch.expired());
}

TEST_F(LuaCallbackBehaviourTest, TimerCallbackMayDestroyItsOwnComponent) {
  // The component is destroyed while its own timer is calling. The callback uses the fixture's
  // members, not the component's, and the loop does not come round again.
  cb->SetTimerLoop(0.1f, Callback([this](const ScriptArg&) {
                     calls.push_back("tick");
                     DestroyImmediate(cb);
                   }));
  player.Step(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"tick"}));
}

}  // namespace
