// Faults injected through the simulation file in a real run under
// --platform android: SDK calls that raise, answer twice, never answer, or
// answer after the game was destroyed. The run survives, each script call
// gets at most one answer, and what failed is in the log.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"

namespace e2e {
namespace {

class Faults : public GameRun {
 protected:
  // A game that starts the store and the OAID, counts every answer its
  // calls get, and prints the counts at `report` seconds of game time.
  void Game(const std::string& extra = "", double report = 2) {
    Source s;
    s.lua["main"] = R"(
      local Debug = OstrelEngine.Debug
      local S = Korvane.SDK.CTapTap.Instance
      local n = {login = 0, limit = 0, submit = 0, oaid = 0}
      local ok, err = pcall(function() S:Init() end)
      if not ok then Debug.Log("[game] init failed: " .. err) end
      Korvane.SDK.OAIDozv.Init(function() n.oaid = n.oaid + 1 end)
      App.Loom.QueueOnMainThread(function()
        S:Login(function(ok) n.login = n.login + 1; Debug.Log("[game] login " .. tostring(ok)) end)
        S:CheckPaymentLimit('{"amount":600}', function(ok) n.limit = n.limit + 1; Debug.Log("[game] limit " .. tostring(ok)) end)
        S:SubmitPayment('{"amount":600}', function(ok) n.submit = n.submit + 1; Debug.Log("[game] submit " .. tostring(ok)) end)
      end, 0.2)
      App.Loom.QueueOnMainThread(function()
        Debug.Log(string.format("[game] answers login=%d limit=%d submit=%d oaid=%d", n.login, n.limit, n.submit, n.oaid))
      end, )" + std::to_string(report) +
                    R"()
    )" + extra;
    s.res["json/sdk/TapTap.json"] = R"({"clientId":"faults","clientToken":"t"})";
    s.index = IndexJson(1, 0, 1);
    Pack(s, Streaming(), "faults");
  }
};

TEST_F(Faults, CallsThatRaiseAnswerTwiceOrNeverLeaveEachScriptCallAnsweredAtMostOnce) {
  Game();
  WriteFile(game_ / "simulation.json", R"({
    "store": {"delay": 0.1, "faults": {
      "login": {"answer": "twice"},
      "paymentLimit": {"throw": "java.lang.IllegalStateException: compliance busy"},
      "submitPayment": {"answer": "never"},
      "compliance": {"answer": "twice"}},
      "compliance": [{"code": 1030, "message": "limit"}]},
    "oaid": {"twice": true}
  })");
  auto log = Run({"--platform", "android", "--frames", "90"});
  EXPECT_TRUE(
      InOrder(log, {
                       {"info", "[CTapTap] Brenvik 初始化完成，SDK 就绪"},
                       {"error", "[CTapTap] CheckPaymentLimit 异常: java.lang.IllegalStateException: compliance busy"},
                       {"info", "[game] limit false"},
                       {"info", "[CTapTap] 登录成功: openid=sim-openid-0001"},
                       {"info", "[game] login true"},
                       {"info", "[game] answers login=1 limit=1 submit=0 oaid=1"},
                       {"info", "[Host] stop after 90 frames"},
                   }));
  // Each SDK answer is taken once: one success line, one compliance start,
  // while the codes themselves are a stream and come twice.
  EXPECT_EQ(Count(log, "[CTapTap] 登录成功"), 1);
  EXPECT_EQ(Count(log, "[CTapTap] 合规受限或异常 code=1030"), 2);
  EXPECT_EQ(Count(log, "[game] login"), 1);
  EXPECT_EQ(Find(log, "exception", ""), -1);
}

TEST_F(Faults, AStartUpThatRaisesReachesTheScriptAndIsTriedAgain) {
  Game(R"(
      ok, err = pcall(function() S:Init() end)
      Debug.Log("[game] init again: " .. tostring(err))
  )");
  WriteFile(game_ / "simulation.json",
            R"({"store": {"faults": {"init": {"throw": "java.lang.RuntimeException: no store"}}}})");
  auto log = Run({"--platform", "android", "--frames", "90"});
  // Never started, so the service is not ready: every call is answered at once.
  EXPECT_TRUE(InOrder(log, {
                               {"info", "[game] init failed: main:5: java.lang.RuntimeException: no store"},
                               {"info", "[game] init again: main:17: java.lang.RuntimeException: no store"},
                               {"warning", "[CTapTap] SDK 未初始化"},
                               {"info", "[game] login false"},
                               {"info", "[game] answers login=1 limit=1 submit=1 oaid=1"},
                           }));
  EXPECT_EQ(Count(log, "[CTapTap] Brenvik Init 已发起"), 0);
}

TEST_F(Faults, AnswersAfterTheGameWasDestroyedReachNoScript) {
  // The game object goes at 0.4 s; the store and the OAID answer at 1 s,
  // while frames go on.
  Game(R"(
      App.Loom.QueueOnMainThread(function()
        Debug.Log("[game] destroying the game")
        OstrelEngine.Object.Destroy(App.Game.Instance.gameObject)
      end, 0.4)
  )");
  WriteFile(game_ / "simulation.json", R"({
    "store": {"delay": 0.1, "faults": {"login": {"delay": 1}, "paymentLimit": {"delay": 1}}},
    "oaid": {"delay": 1}
  })");
  auto log = Run({"--platform", "android", "--frames", "90"});
  EXPECT_TRUE(InOrder(log, {
                               {"info", "[game] destroying the game"},
                               {"info", "[Host] stop after 90 frames"},
                           }));
  EXPECT_EQ(Count(log, "[game] login"), 0);
  EXPECT_EQ(Count(log, "[game] limit"), 0);
  EXPECT_EQ(Count(log, "[game] answers"), 0);
  // Each late answer is accounted for: the OAID's, the limit's, the login's.
  EXPECT_EQ(Count(log, "Lua function called after the script environment was disposed"), 3);
  EXPECT_EQ(Find(log, "exception", ""), -1);
}

// The rewarded-ad road under ad library faults: a load that raises, then
// one answered twice, then the ad's events after the game was destroyed.
TEST_F(Faults, AdLoadsThatRaiseOrAnswerTwiceGiveOneReportEachAndLateEventsReachNoScript) {
  Source s;
  s.lua["main"] = R"(
    local Debug = OstrelEngine.Debug
    local A = Korvane.SDK.AdTapTap.Instance
    local n = {}
    A:SetEvents(function(event, payload)
      n[event] = (n[event] or 0) + 1
      Debug.Log("[game] ad " .. event .. " " .. payload)
      if event == "onLoaded" then A:Show() end
    end)
    A:Init()
    App.Loom.QueueOnMainThread(function()
      Debug.Log("[game] destroying the game")
      OstrelEngine.Object.Destroy(App.Game.Instance.gameObject)
    end, 34)
  )";
  s.res["json/sdk/AdTapTap.json"] =
      R"({"mediaId": 1001, "mediaName": "Faults", "mediaKey": "faults-media-key", "slotId": 2001})";
  s.index = IndexJson(1, 0, 1);
  Pack(s, Streaming(), "ads");
  WriteFile(game_ / "simulation.json", R"({"ads": {
    "load": [{"throw": "java.lang.IllegalStateException: not ready"},
             {"then": {"answer": "error", "code": "late", "message": "second answer"}}],
    "show": {"events": [{"event": "show"}, {"event": "reward", "delay": 5}, {"event": "close", "delay": 6}]}}})");
  auto log = Run({"--platform", "android", "--frames", "1200"});
  EXPECT_TRUE(
      InOrder(log, {
                       {"warning", "[Talvoren][Android] LoadAd failed: java.lang.IllegalStateException: not ready"},
                       {"error",
                        "[AdTapTap] 广告加载失败: TalvorenError(Code=android_exception, "
                        "Message=java.lang.IllegalStateException: not ready"},
                       {"info", "[game] ad onFailed"},
                       {"info", "[game] ad onLoaded"},
                       {"info", "[game] ad onShow"},
                       {"info", "[game] destroying the game"},
                       {"info", "[Host] stop after 1200 frames"},
                   }));
  EXPECT_EQ(Count(log, "[game] ad onFailed"), 1);
  EXPECT_EQ(Count(log, "[game] ad onLoaded"), 1);
  // After the game went: the reward, the close and the next ad's load each
  // reach the service and no script.
  EXPECT_EQ(Count(log, "[game] ad onReward"), 0);
  EXPECT_TRUE(InOrder(log, {
                               {"info", "[AdTapTap] 奖励回调: verified=True"},
                               {"info", "[AdTapTap] 广告已关闭"},
                               {"info", "[AdTapTap] 广告加载完成"},
                           }));
  EXPECT_EQ(Count(log, "Lua function called after the script environment was disposed"), 3);
  EXPECT_EQ(Find(log, "exception", ""), -1);
}

}  // namespace
}  // namespace e2e
