// The ad runtime in a real run under --platform android: the simulation
// file's ad caller starts it, loads a rewarded video for a slot, shows it
// and destroys it; every answer and event reaches it on the main thread.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"

namespace e2e {
namespace {

class AdRuntime : public GameRun {};

TEST_F(AdRuntime, InitLoadShowEventsAndDestroy) {
  Source s;
  s.lua["main"] = R"(OstrelEngine.Debug.Log("[game] started"))";
  s.index = IndexJson(1, 0, 1);
  Pack(s, Streaming(), "ads");
  WriteFile(game_ / "simulation.json", R"({
    "ads": {
      "version": "2.4.0",
      "init": {"delay": 0.2},
      "load": [{"answer": "error", "code": "no_fill", "message": "none left"}, {"delay": 0.3}],
      "show": {"events": [{"event": "show"}, {"event": "click", "delay": 0.5},
                          {"event": "reward", "delay": 1, "amount": 10, "name": "coins"},
                          {"event": "close", "delay": 1.2}, {"event": "click", "delay": 3}]}
    },
    "adCaller": {
      "config": {"mediaId": 7, "mediaName": "Fixture", "mediaKey": "e2e-media-key", "channel": "sim"},
      "calls": [{"at": 0, "call": "init"}, {"at": 0.1, "call": "show"},
                {"at": 0.5, "call": "load", "slot": 2001}, {"at": 0.6, "call": "load", "slot": 2001},
                {"at": 1.5, "call": "show"}, {"at": 3.5, "call": "destroy"}]
    }
  })");
  auto log = Run({"--platform", "android", "--frames", "180"});
  EXPECT_TRUE(InOrder(log, {
                               {"info", "[game] started"},
                               {"info", "[AdCaller] show without an ad"},
                               {"info", "[AdCaller] init succeeded: android_bridge, version 2.4.0"},
                               {"info", "[AdCaller] load failed: "
                                        "TalvorenError(Code=no_fill, Message=none left, Adapter=, Network=)"},
                               {"info", "[AdCaller] loaded slot 2001"},
                               {"info", "[AdCaller] show accepted"},
                               {"info", "[AdCaller] Shown"},
                               {"info", "[AdCaller] Clicked"},
                               {"info", "[AdCaller] RewardVerified verified=true amount=10 name=coins code=0"},
                               {"info", "[AdCaller] Closed"},
                               {"info", "[AdCaller] destroyed"},
                           }));
  // Each event once, all on the main thread; the click planned after the
  // destroy reaches nobody.
  EXPECT_EQ(Count(log, "[AdCaller] Clicked"), 1);
  EXPECT_EQ(Count(log, "[AdCaller] Shown"), 1);
  for (auto& e : log) {
    EXPECT_EQ(e.text.find("off the main thread"), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find("e2e-media-key"), std::string::npos) << e.text;
  }
  EXPECT_EQ(last_.err.find("e2e-media-key"), std::string::npos);
}

}  // namespace
}  // namespace e2e
