// App.SkeletonAnimUtil over the skeletal runtime, through the scripts' view:
// a data asset from a bundle, tracks, time scale, clearing and the four
// notifications with their order.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/skeleton.h"
#include "tests/components/scene_fixture.h"

namespace {

using components_test::SceneTest;

// run: 1 s with events at 0 and 0.5; idle: 0.4 s looping, an event at 0.4.
const char* kHero = R"({"width": 120, "height": 240.5, "animations": [
  {"name": "run", "duration": 1, "events": [{"time": 0.5, "name": "step", "int": 3}, {"time": 0, "name": "go"}]},
  {"name": "idle", "duration": 0.4, "events": [{"time": 0.4, "name": "blink", "string": "e"}]}]})";

// The fixture gives the tests an initialised graphic on the hero data and an empty log that the
// four handlers fill. Everything the script makes is a Lua global, so later Run and Eval calls in
// the same test can reach it, and a test can remove a handler by passing the same function.
class SkeletonTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The bundle is written to the path that the map given to InitWith names. The map's key, like
    // the script's request, leaves out the Assets/ResDev/ prefix under which the bundle stores the
    // asset.
    Bundle(streaming_, "assets/skel.ab", {{"Assets/ResDev/skel/hero.skeleton", kHero}});
    InitWith(R"({"skel/hero.skeleton":"assets/skel.ab"})");
    // The order matters: data first, then Initialize, then the handlers. Adding a handler to a
    // graphic without data is a script error, as the misuse test below shows.
    Run(R"(
      S = App.SkeletonAnimUtil
      data = RM.GetSkeletonDataAsset("skel/hero.skeleton")
      go = GO("hero")
      sg = go:AddComponent(Skeleton.UISkeletonGraphic)
      sg.skeletonDataAsset = data
      sg:Initialize(false)
      log = {}
      onStart = function(e) log[#log + 1] = "start:" .. e.Animation end
      onEnd = function(e) log[#log + 1] = "end:" .. e.Animation end
      onComplete = function(e) log[#log + 1] = "complete:" .. e.Animation end
      onEvent = function(e, ev) log[#log + 1] = ev.Name .. ev.Int end
      S.AddOnStart(sg, onStart); S.AddOnEnd(sg, onEnd)
      S.AddOnComplete(sg, onComplete); S.AddOnEvent(sg, onEvent)
    )");
  }
  // Entries are joined by one space. An event entry is its name followed directly by its number,
  // so step with "int": 3 reads step3, and go, which gives none, reads go0.
  std::string Log() { return Eval<std::string>("table.concat(log, ' ')"); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) player.Step();
  }
};

TEST_F(SkeletonTest, DataAssetAndSize) {
  EXPECT_TRUE(Eval<bool>("data ~= nil and S.HasSkeletonData(sg)"));
  // The ".0" in 120.0 shows that the width reaches the script as a float although the JSON writes
  // it as 120.
  EXPECT_EQ(Eval<std::string>("(function() local v = S.GetSkeletonSize(sg) return v.x .. 'x' .. v.y end)()"),
            "120.0x240.5");
  EXPECT_TRUE(Eval<bool>("not S.HasSkeletonData(GO('bare'):AddComponent(Skeleton.UISkeletonGraphic))"));
}

// Frames are 0.1 s (fps 10).
TEST_F(SkeletonTest, NotificationsAndTheirOrder) {
  Run("S.SetAnimation(sg, 0, 'run', false)");
  Frames(1);
  // The event at time 0 comes on the first update, after the start. It is listed second in the
  // JSON, so the time and not the place in the list decides when it is sent.
  EXPECT_EQ(Log(), "start:run go0");
  Frames(10);
  // No end is logged here: a finished animation that does not loop stays on its track until
  // something replaces it.
  EXPECT_EQ(Log(), "start:run go0 step3 complete:run");
  // Replacing the entry ends the old one at once; the new one starts on the
  // next update.
  Run("log = {}; S.SetAnimation(sg, 0, 'idle', true)");
  EXPECT_EQ(Log(), "end:run");
  Frames(8);  // 0.8 s: two loops
  // The blink event sits at 0.4, exactly the length of the loop, so it still belongs to the pass
  // that is finishing and comes before that pass's complete.
  EXPECT_EQ(Log(), "end:run start:idle blink0 complete:idle blink0 complete:idle");
}

TEST_F(SkeletonTest, TimeScaleZeroFreezesAndClearStopsTheStartingAnimation) {
  Run("S.SetAnimation(sg, 1, 'run', true); S.SetTimeScale(sg, 0)");
  Frames(20);
  // Two seconds of frames at scale 0 send the start but not the event at time 0, because the
  // track's own time has not moved.
  EXPECT_EQ(Log(), "start:run");
  Run("S.SetTimeScale(sg, 1)");
  // Five frames of 0.1 s bring the track to 0.5, just far enough for step. The twenty frozen
  // frames count for nothing.
  Frames(5);
  EXPECT_EQ(Log(), "start:run go0 step3");
  Run("log = {}; sg.startingAnimation = 'idle'; S.ClearAnimation(sg)");
  // The end is sent inside ClearAnimation, without waiting for a frame.
  EXPECT_EQ(Log(), "end:run");
  // Initialising again starts nothing: the starting animation was cleared.
  Run("log = {}; sg:Initialize(true); S.AddOnStart(sg, onStart)");
  // The start handler was added after Initialize, so an animation that started in these frames
  // would leave an entry in the log.
  Frames(3);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(Eval<std::string>("sg.startingAnimation"), "");
}

TEST_F(SkeletonTest, HandlersTwiceRunTwiceAndRemoveTakesOne) {
  // SetUp has already added onStart once, so this second add makes two calls for one start.
  Run("S.AddOnStart(sg, onStart); S.SetAnimation(sg, 0, 'run', false)");
  Frames(1);
  EXPECT_EQ(Log(), "start:run start:run go0");
  Run("log = {}; S.RemoveOnStart(sg, onStart); S.RemoveOnEvent(sg, onEvent); S.SetAnimation(sg, 0, 'run', false)");
  Frames(1);
  // One of the two start handlers is left, so a single start is logged. The event handler had been
  // added once and is gone, hence no go0.
  EXPECT_EQ(Log(), "end:run start:run");
}

TEST_F(SkeletonTest, MisuseIsAScriptErrorThatChangesNothing) {
  Run("bare = GO('bare'):AddComponent(Skeleton.UISkeletonGraphic)");
  struct Case {
    const char* code;
    const char* error;
  };
  // The bare component has no skeleton data and so no animation state. The calls that need one
  // fail on it just as they do on nil.
  const Case cases[] = {
      {"S.SetAnimation(sg, -1, 'run', true)", "track index -1 is outside 0..1023"},
      {"S.SetAnimation(sg, 2000000000, 'run', true)", "track index 2000000000 is outside 0..1023"},
      {"S.SetAnimation(sg, 0, 'fly', true)", "Animation not found: fly"},
      {"S.SetAnimation(bare, 0, 'run', true)", "Object reference not set"},
      {"S.SetTimeScale(bare, 2)", "Object reference not set"},
      {"S.GetSkeletonSize(bare)", "Object reference not set"},
      {"S.AddOnStart(bare, onStart)", "Object reference not set"},
      {"S.ClearAnimation(nil)", "Object reference not set"},
      {"S.HasSkeletonData(nil)", "Object reference not set"},
  };
  // The Error call in the message is evaluated when the check fails, so a passing case runs its
  // script once.
  for (const auto& c : cases) EXPECT_NE(Error(c.code).find(c.error), std::string::npos) << c.code << ": " << Error(c.code);
  // A missing handler returns at once, even without an animation state;
  // clearing a component without one does nothing.
  Run("S.AddOnStart(bare, nil); S.RemoveOnEvent(bare, nil); S.ClearAnimation(bare)");
  Frames(2);
  // Had one of the refused calls set an animation after all, these two frames would have logged
  // its start.
  EXPECT_EQ(Log(), "");
}

TEST(SkeletonData, FormatIsCheckedWithAReason) {
  struct Case {
    const char* json;
    const char* error;  // "" when valid
  };
  // The valid rows show that height and animations may be left out, and that an event may lie
  // exactly at the end of its animation, as blink does at 0.4. An event at 2 in an animation of
  // length 1 is refused.
  const Case cases[] = {
      {kHero, ""},
      {R"({"width": 1})", ""},
      {R"({"width": -1})", "width and height must be finite and not negative"},
      {R"({"animations": [{"name": "a", "duration": 1}, {"name": "a", "duration": 2}]})", "used twice"},
      {R"({"animations": [{"name": "a", "duration": 1, "events": [{"time": 2, "name": "e"}]}]})", "within the animation"},
      {R"({"animations": [{"name": "a", "duraton": 1}]})", "duraton"},
      {R"({"animations": {}})", "must be a list"},
      {"[1]", ""},  // any refusal: the root must be an object
  };
  for (const auto& c : cases) {
    std::string error;
    auto d = platform::engine::SkeletonDataAsset::Parse(c.json, error);
    // The text is compared as a std::string because comparing the two pointers would compare
    // addresses.
    if (std::string(c.json) == "[1]") {
      EXPECT_FALSE(d);
    } else if (*c.error == 0) {
      EXPECT_TRUE(d) << c.json << ": " << error;
    } else {
      EXPECT_FALSE(d) << c.json;
      // A part of the reason is enough, but it has to name the culprit, such as the misspelt key
      // duraton.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

}  // namespace
