// The whole start-up, version check, script host and shutdown of `korvane
// run`, seen in its log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"

namespace e2e {
namespace {

// Opens the Lua chunks as a local, so code appended to the same chunk can call Debug.Log without
// declaring it again, also from callbacks that run later.
const char* kLog = "local Debug = OstrelEngine.Debug\n";

// Builds the packaged side of a test game. The main chunk logs its marker and frame number first
// and then runs mainCode, so the marker appears even when the added code sets up timers or raises
// later.
Source PackagedGame(std::string mainCode = "") {
  Source s;
  s.lua["main"] = std::string(kLog) +
                  "Debug.Log('[fixture] packaged main at frame ' .. OstrelEngine.Time.frameCount)\n" + mainCode;
  s.res["text/hello.txt"] = "hello";
  // Version 1.2.10 is the reference the overlay cases are measured against, and the log shows it
  // as "Streaming index.txt 1.2.10".
  s.index = IndexJson(1, 2, 10);
  return s;
}

// Same chunk and resource names as the packaged game but a different marker, so the log tells
// which of the two main chunks ran. The caller supplies the index text because the version is what
// the cases vary.
Source OverlayGame(const std::string& index) {
  Source s;
  s.lua["main"] = std::string(kLog) + "Debug.Log('[fixture] overlay main')\n";
  s.res["text/hello.txt"] = "hello from the overlay";
  s.index = index;
  return s;
}

class Startup : public GameRun {};

// Only a packaged game exists here, so loading the overlay index has to fail. That failure is
// logged as info and must not count as an error, which the level check further down relies on.
TEST_F(Startup, AndroidMarkersComeInOrderAndTheScriptsStartInALaterFrame) {
  Pack(PackagedGame(), Streaming(), "packaged");
  // The same two markers are checked in two places: on standard error with a "logcat " prefix, and
  // in this file without it.
  const fs::path logcat = dir_ / "logcat.txt";
  auto log = Run({"--platform", "android", "--frames", "5", "--logcat", logcat.string()});
  EXPECT_TRUE(InOrder(log, {
                               {"info", "===> Game.Awake"},
                               {"info", "===> Game.Start"},
                               {"info", "Streaming index.txt 1.2.10"},
                               {"info", "Load index.txt fail: " + OverlayText() + "index.txt Exception: "},
                               {"info", "[fixture] packaged main at frame "},
                               {"info", "All assets unloaded successfully"},
                               {"info", "[Host] stop after 5 frames"},
                           }));
  // Find gives an index into the log, or -1 when nothing matches, so the assertion has to come
  // before log[main] is read.
  int main = Find(log, "info", "[fixture] packaged main at frame ");
  ASSERT_GE(main, 0);
  // Compares the whole text, so this fails exactly when the script ran in frame 1.
  EXPECT_NE(log[main].text, "[fixture] packaged main at frame 1");  // the index came by web request
  // Without an overlay folder no extra search path may be registered.
  EXPECT_EQ(Count(log, "Resource search path added: "), 0);
  // The Android log markers are lines of their own on stderr, never entries
  // of the engine log.
  for (auto& e : log) EXPECT_TRUE(e.level != "error" && e.level != "exception") << e.level << " " << e.text;
  EXPECT_EQ(Count(log, "Ostrel: "), 0);
  const std::string& err = last_.err;
  // The trailing newline in the searched text makes sure that nothing follows the marker on its
  // line.
  auto awake = err.find("logcat E/Ostrel: ===> Game.Awake Native\n");
  auto start = err.find("logcat E/Ostrel: ===> Game.Start Native\n");
  EXPECT_NE(awake, std::string::npos) << err;
  EXPECT_NE(start, std::string::npos) << err;
  // Both values are offsets into the same text, so the smaller one was written first. The checks
  // above rule out npos, which would otherwise pass as a very large offset for the start marker.
  EXPECT_LT(awake, start);
  EXPECT_EQ(err.find("[error] "), std::string::npos) << err;
  // An exact comparison: any further line in the logcat file, or the two markers swapped, fails
  // the test.
  EXPECT_EQ(ReadFile(logcat), "E/Ostrel: ===> Game.Awake Native\nE/Ostrel: ===> Game.Start Native\n");
}

// The counterpart of the Android test: here the script must already report frame 1. With three
// frames in the run, the text "frame 1" cannot be the beginning of a larger frame number.
TEST_F(Startup, OffAndroidTheWholeStartRunsInTheFirstFrame) {
  Pack(PackagedGame(), Streaming(), "packaged");
  auto log = Run({"--platform", "linux-player", "--frames", "3"});
  EXPECT_TRUE(InOrder(log, {{"info", "===> Game.Awake"},
                            {"info", "===> Game.Start"},
                            {"info", "Streaming index.txt 1.2.10"},
                            {"info", "[fixture] packaged main at frame 1"}}));
  EXPECT_EQ(Count(log, "Ostrel: "), 0);
}

// The packaged version is 1.2.10. 1.2.11 wins because main and minor match and 11 is greater than
// 10, an equal 1.2.10 loses, and 1.3.11 loses on its minor version despite the greater script
// version. 1.2.9 shows that script versions compare as numbers, since as text "9" would sort after
// "10".
TEST_F(Startup, TheOverlayWinsOnlyForSameMainAndMinorAndAGreaterScriptVersion) {
  struct Case {
    std::string name;
    std::string overlayIndex;  // empty: the overlay has bundles but no index
    // When false, the packaged index is deleted after packing. Even an overlay at 1.2.11 then
    // loses, and the packaged main still has to run, as there is no packaged version to compare
    // with.
    bool packagedIndex;
    bool overlayWins;
    std::vector<std::string> notes;  // further info texts expected, as prefixes
  } cases[] = {
      {"1.2.11", IndexJson(1, 2, 11), true, true, {"hotupdate index.txt 1.2.11"}},
      {"1.2.10", IndexJson(1, 2, 10), true, false, {"hotupdate index.txt 1.2.10"}},
      {"1.2.9", IndexJson(1, 2, 9), true, false, {"hotupdate index.txt 1.2.9"}},
      {"1.3.11", IndexJson(1, 3, 11), true, false, {"hotupdate index.txt 1.3.11"}},
      {"no overlay index", "", true, false, {"Load index.txt fail: " + OverlayText() + "index.txt Exception: "}},
      {"malformed overlay index", "{\"mainVersion\":\"1\",", true, false, {}},
      {"no packaged index", IndexJson(1, 2, 11), false, false,
       {"Load index.txt in Streaming fail: " + Streaming().string() + "/index.txt Error: "}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an empty game folder, so an overlay or an index from the case before
    // cannot decide this one.
    fs::remove_all(game_);
    Pack(PackagedGame(), Streaming(), "packaged");
    // The overlay is packed in full each time, and only then is its index removed or replaced. Its
    // bundles are therefore present in every case, and the index alone decides which side wins.
    Pack(OverlayGame(IndexJson(1, 2, 11)), Overlay(), "overlay");
    if (c.overlayIndex.empty())
      fs::remove(Overlay() / "index.txt");
    else
      WriteFile(Overlay() / "index.txt", c.overlayIndex);
    if (!c.packagedIndex) fs::remove(Streaming() / "index.txt");

    auto log = Run({"--platform", "android", "--frames", "4"});
    // A note is counted over the whole log, so an index that is read or reported twice fails as
    // well.
    for (auto& note : c.notes) EXPECT_EQ(Count(log, note), 1) << note << "\n" << ::testing::PrintToString(Lines(log));
    EXPECT_EQ(Count(log, "Streaming index.txt 1.2.10"), c.packagedIndex ? 1 : 0);
    // Three signs of the same decision must agree: the search path is added, the overlay main runs
    // and the packaged main does not, or the reverse of all three.
    EXPECT_EQ(Count(log, "Resource search path added: " + OverlayText()), c.overlayWins ? 1 : 0);
    EXPECT_EQ(Count(log, "[fixture] overlay main"), c.overlayWins ? 1 : 0);
    EXPECT_EQ(Count(log, "[fixture] packaged main"), c.overlayWins ? 0 : 1);
    // Only an absent overlay index gives this message. The malformed one exists and can be read,
    // so it must not be reported as a load failure, yet the overlay still loses.
    EXPECT_EQ(Count(log, "Load index.txt fail: "), c.overlayIndex.empty() ? 1 : 0);
  }
}

// The index stays in place and only one bundle file is deleted, so the version step can still
// succeed and the failure belongs to the loading after it. The host must go on for all 6 frames
// instead of ending at the error.
TEST_F(Startup, AMissingMapBundleGivesExactlyOneErrorAndNoScript) {
  for (const char* platform : {"linux-player", "android"}) {
    SCOPED_TRACE(platform);
    fs::remove_all(game_);
    Pack(PackagedGame(), Streaming(), "packaged");
    fs::remove(Streaming() / "assets" / "res2ab.ab");
    auto log = Run({"--platform", platform, "--frames", "6"}, 1);
    // Errors and exceptions are gathered into one list, so the count of one covers both levels
    // together and a failure reported once at each level is caught.
    std::vector<std::string> failures;
    for (auto& e : log)
      if (e.level == "error" || e.level == "exception")
        failures.push_back(e.text);
    // Has to be an assertion that ends the test, because failures[0] is read next.
    ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(Lines(log));
    // The exact wording is required only off Android. On Android the test asks for a single
    // failure, whatever its text.
    if (std::string(platform) != "android") {
      EXPECT_EQ(failures[0].rfind("===> Game.Start Outer Catch Exception: ", 0), 0u) << failures[0];
    }
    EXPECT_EQ(Count(log, "[fixture]"), 0);
    EXPECT_EQ(Count(log, "[Host] stop after 6 frames"), 1);
  }
}

// Two ways for the entry chunk to fail: no chunk named main is packed, or main raises part way.
// Either must give one caught error that names the cause, and the host must still run its 4
// frames.
TEST_F(Startup, EntryChunkFailuresAreCaughtAndTheScriptsStayAlive) {
  struct Case {
    const char* name;
    Source src;
    // Text that must occur somewhere in the logged message, such as the name of the chunk that was
    // not found or the string passed to error().
    const char* fragment;
  } cases[] = {
      {"no main", Source{{{"other", "x = 1"}}, {{"text/hello.txt", "x"}}, IndexJson(1, 2, 10)}, "'main'"},
      {"main raises",
       Source{{{"main", std::string(kLog) +
                            "App.Game.gameQuitDelegate:Add(function() Debug.Log('[fixture] quit after error') end)\n"
                            "App.TimerManager.Instance:Delay(function() Debug.Log('[fixture] timer after error') end, -1)\n"
                            "error('entry failed')\n"}},
              {{"text/hello.txt", "x"}},
              IndexJson(1, 2, 10)},
       "entry failed"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(game_);
    Pack(c.src, Streaming(), "packaged");
    auto log = Run({"--platform", "linux-player", "--frames", "4"}, 1);
    int at = Find(log, "error", "===> Game.Start Catch Exception: ");
    ASSERT_GE(at, 0) << ::testing::PrintToString(Lines(log));
    EXPECT_NE(log[at].text.find(c.fragment), std::string::npos) << log[at].text;
    EXPECT_NE(log[at].text.find('\n'), std::string::npos) << log[at].text;  // message, then the stack
    EXPECT_EQ(Count(log, "===> Game.Start Catch Exception: "), 1);
    EXPECT_EQ(Count(log, "[Host] stop after 4 frames"), 1);
  }
  // The environment of the failed chunk still runs the quit handler.
  auto log = ParseLog(ReadFile(dir_ / "run.log"));
  EXPECT_TRUE(InOrder(log, {{"error", "===> Game.Start Catch Exception: "},
                            {"info", "[fixture] timer after error"},
                            {"info", "[fixture] quit after error"}}));
}

// The script logs from each lifecycle delegate. The destroy handler also loads a text asset, which
// shows that resources can still be read at that point, before the assets are unloaded.
TEST_F(Startup, PauseResumeQuitAndShutdownInOrder) {
  // The sentinel is a global on purpose: it stays reachable until the Lua state closes, so its
  // __gc message marks the disposal. A local could be collected sooner and log too early.
  Source s = PackagedGame(R"(
local G = App.Game
G.gamePauseDelegate:Add(function() Debug.Log('[fixture] pause at frame ' .. OstrelEngine.Time.frameCount) end)
G.gameResumeDelegate:Add(function() Debug.Log('[fixture] resume at frame ' .. OstrelEngine.Time.frameCount) end)
G.gameQuitDelegate:Add(function() Debug.Log('[fixture] quit') end)
G.gameDestroyDelegate:Add(function()
  Debug.Log('[fixture] destroy, search paths still set: ' .. tostring(App.ResourceManager.GetTextAsset('text/hello.txt') ~= nil))
end)
-- Collected when the environment is disposed, the last shutdown step.
sentinel = setmetatable({}, { __gc = function() Debug.Log('[fixture] environment disposed') end })
)");
  Pack(s, Streaming(), "packaged");
  // Pause at 3 and resume at 5 both lie inside the 8 frames, so the quit that follows comes from
  // the frame limit and not from the script.
  auto log = Run({"--platform", "android", "--frames", "8", "--pause-at", "3", "--resume-at", "5"});
  EXPECT_TRUE(InOrder(log, {
                               {"info", "[fixture] packaged main"},
                               {"info", "[fixture] pause at frame 3"},
                               {"info", "[fixture] resume at frame 5"},
                               {"info", "[fixture] quit"},
                               {"info", "[fixture] destroy, search paths still set: true"},
                               {"info", "All assets unloaded successfully"},
                               {"info", "[fixture] environment disposed"},
                               {"info", "[Host] stop after 8 frames"},
                           }));
  // The order check alone would accept repeated events, so quit and destroy are also counted.
  EXPECT_EQ(Count(log, "[fixture] quit"), 1);
  EXPECT_EQ(Count(log, "[fixture] destroy"), 1);
}

// The limit of 100 frames is only a fallback. The script asks to quit after 0.2 s, and the run has
// to end then, through the same quit event and asset unloading as a run that reaches its limit.
TEST_F(Startup, AScriptQuitEndsTheRunAndRaisesTheQuitEvent) {
  Source s = PackagedGame(R"(
App.Game.gameQuitDelegate:Add(function() Debug.Log('[fixture] quit at frame ' .. OstrelEngine.Time.frameCount) end)
App.TimerManager.Instance:Delay(function() OstrelEngine.Application.Quit() end, 0.2)
)");
  Pack(s, Streaming(), "packaged");
  auto log = Run({"--platform", "linux-player", "--frames", "100"});
  int quit = Find(log, "info", "[fixture] quit at frame ");
  ASSERT_GE(quit, 0) << ::testing::PrintToString(Lines(log));
  // Cuts the fixed prefix off and keeps the digits. The frame in which the quit handler ran then
  // serves as the expected stop frame: if it logs 7, the host must report "stop after 7 frames".
  std::string frame = log[quit].text.substr(std::string("[fixture] quit at frame ").size());
  EXPECT_LT(std::stoi(frame), 100);  // the quit ended the run early
  EXPECT_TRUE(InOrder(log, {{"info", "[fixture] quit at frame " + frame},
                            {"info", "All assets unloaded successfully"},
                            {"info", "[Host] stop after " + frame + " frames"}}));
}

// The demo of `make run`, packed and run the same way, without a simulation
// file: every library succeeds and the game quits once its road is done.
TEST_F(Startup, TheDemoShowsItsMainRoad) {
  // Packs the demo with the real packing tool. The assertion on its status stops the test here,
  // with the tool's error text, rather than letting a run without assets fail in a less clear way.
  Result packed = Exec(KORVANE_PACK_BIN, {KORVANE_DEMO_DIR, Streaming().string()}, dir_);
  ASSERT_EQ(packed.status, 0) << packed.err;
  // The script quits after frame 96, so the 120 frames are only an upper bound. The pause from 75
  // to 85 falls between the timed messages and the end of the road, and the third loop timer must
  // come after the resume.
  auto log = Run({"--platform", "android", "--frames", "120", "--pause-at", "75", "--resume-at", "85"});
  EXPECT_TRUE(InOrder(log, {
                               {"info", "===> Game.Start"},
                               {"info", "Streaming index.txt 1.2.10"},
                               {"info", "[demo] main started"},
                               {"info", "[demo] resource text/welcome.txt: Welcome to the Korvane demo."},
                               {"info", "[demo] Loom.RunAsync with a Lua function refused: true"},
                               {"info", "[demo] frame timer tick 1"},
                               {"info", "[demo] queued for the next frame"},
                               {"info", "[demo] frame timer tick 3"},
                               {"info", "[demo] loop timer 1"},
                               {"info", "[demo] delay timer after 1.5 s"},
                               {"info", "[demo] queued with a delay of 2 s"},
                               {"info", "[demo] paused at frame 75"},
                               {"info", "[demo] resumed at frame 85"},
                               {"info", "[demo] loop timer 3"},
                               {"info", "[demo] road done, quitting"},
                               {"info", "[demo] quitting after frame 96"},
                               {"info", "[demo] the game root is being destroyed"},
                               {"info", "All assets unloaded successfully"},
                           }));
  // The ordered list names only ticks 1 and 3 and loops 1 and 3. The counts prove that there was
  // exactly one more of each and that the timers stopped after three.
  EXPECT_EQ(Count(log, "[demo] frame timer tick"), 3);
  EXPECT_EQ(Count(log, "[demo] loop timer"), 3);
  // A clean Android start writes no error to the engine log.
  for (auto& e : log) EXPECT_TRUE(e.level != "exception" && e.level != "error") << e.level << " " << e.text;
}

}  // namespace
}  // namespace e2e
