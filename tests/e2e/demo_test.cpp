// The demo of `make run` under each of its simulation files: the script's
// ad events in order, and the whole engine log, line for line, against the
// expected log in demo_logs/ (the game folder written as GAME). Set
// KORVANE_UPDATE_DEMO_LOGS=1 to rewrite those files after a deliberate change
// of the demo, then read the difference before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace e2e {
namespace {

class Demo : public GameRun {
 protected:
  // Packs the demo with the simulation file and runs it as run-demo.sh does;
  // the engine log with the game folder written as GAME.
  std::string RunDemo(const std::string& sim) {
    fs::remove_all(game_);
    fs::create_directories(game_);
    Result packed = Exec(KORVANE_PACK_BIN, {KORVANE_DEMO_DIR, Streaming().string()}, dir_);
    EXPECT_EQ(packed.status, 0) << packed.err;
    fs::copy_file(fs::path(KORVANE_DEMO_DIR) / "sim" / (sim + ".json"), game_ / "simulation.json");
    std::string log = RunText({"--platform", "android", "--frames", "3600", "--pause-at", "75", "--resume-at", "85"});
    const std::string game = game_.string();
    for (size_t at = log.find(game); at != std::string::npos; at = log.find(game, at))
      log.replace(at, game.size(), "GAME");
    return log;
  }

  // What the script's event callback heard, in order: "name payload".
  static std::vector<std::string> AdEvents(const std::string& log) {
    std::vector<std::string> events;
    for (auto& e : ParseLog(log)) {
      const std::string prefix = "[demo] ad event ";
      if (e.text.rfind(prefix, 0) != 0) continue;
      std::string rest = e.text.substr(prefix.size());
      events.push_back(rest.substr(0, rest.rfind(" (")));  // without the time
    }
    return events;
  }

  // The whole log against demo_logs/<sim>.log.
  static void ExpectLog(const std::string& sim, const std::string& log) {
    fs::path expected = fs::path(KORVANE_DEMO_LOGS_DIR) / (sim + ".log");
    if (std::getenv("KORVANE_UPDATE_DEMO_LOGS")) std::ofstream(expected, std::ios::binary) << log;
    EXPECT_EQ(Lines(ParseLog(log)), Lines(ParseLog(ReadFile(expected))))
        << "the log of " << sim << " differs from " << expected;
    EXPECT_EQ(log, ReadFile(expected));
  }
};

constexpr const char* kNoFill = "onFailed TalvorenError(Code=no_fill, Message=no ad to show, Adapter=, Network=)";

TEST_F(Demo, TheWholeRoad) {
  std::string log = RunDemo("road");
  EXPECT_EQ(AdEvents(log), (std::vector<std::string>{
                               "onLoaded",
                               "onShow",
                               "onClicked",
                               R"(onReward {"rewardVerify":true,"rewardName":"gems","rewardAmount":10})",
                               "onClosed",
                               kNoFill,
                               "onLoaded",
                           }));
  ExpectLog("road", log);
  // The retry came 30 s of game time after the failure.
  auto entries = ParseLog(log);
  int failed = Find(entries, "info", "[demo] ad event onFailed");
  int retried = Find(entries, "info", "[AdTapTap] 广告加载中", failed);
  ASSERT_GE(retried, 0);
  EXPECT_EQ(entries[failed].text.substr(entries[failed].text.rfind('(')), "(8.07 s)");
  EXPECT_EQ(Find(entries, "info", "[demo] ad event onLoaded (39.07 s)", retried), retried + 2);
  // Secrets of the configuration never reach a log.
  for (const char* secret : {"demo-media-key", "demo-client-token", "sim-mac-key"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    EXPECT_EQ(last_.err.find(secret), std::string::npos) << secret;
  }
}

TEST_F(Demo, TheSameSimulationFileGivesTheSameLogTwice) {
  std::string first = RunDemo("road");
  std::string second = RunDemo("road");
  EXPECT_EQ(first, second);
}

TEST_F(Demo, Variants) {
  struct Case {
    const char* sim;
    std::vector<std::string> events;
  } cases[] = {
      {"load-failures",
       {"onFailed TalvorenError(Code=network_error, Message=timeout, Adapter=, Network=)", kNoFill, "onLoaded",
        "onShow", R"(onReward {"rewardVerify":true,"rewardName":"reward","rewardAmount":1})", "onClosed",
        "onLoaded"}},
      {"reward-not-verified", {"onLoaded", "onShow", "onClosed", "onLoaded"}},
      {"show-refused", {"onLoaded", "onLoaded"}},
      {"long-show",
       {"onLoaded", "onShow", R"(onReward {"rewardVerify":true,"rewardName":"gems","rewardAmount":10})", "onClosed",
        "onLoaded"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.sim);
    std::string log = RunDemo(c.sim);
    EXPECT_EQ(AdEvents(log), c.events);
    ExpectLog(c.sim, log);
  }
}

}  // namespace
}  // namespace e2e
