// The platform services in a real run under --platform android, driven by
// the game's simulation file: the store starts and logs in, the OAID
// arrives, a compliance code and a WeChat result reach the scripts.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"

namespace e2e {
namespace {

class Services : public GameRun {};

TEST_F(Services, ScriptsReachTheStoreOaidAndNativeResults) {
  Source s;
  s.lua["main"] = R"(
    local Debug = OstrelEngine.Debug
    local S = Korvane.SDK.CTapTap.Instance
    S:SetOnCompliance(function(code) Debug.Log("[game] compliance " .. code) end)
    S:Init()
    Korvane.SDK.OAIDozv.Init(function() Debug.Log("[game] oaid " .. tostring(Korvane.SDK.OAIDozv.GetOaid())) end)
    local resp = OstrelEngine.GameObject("NativeResp"):AddComponent(App.NativeResp)
    resp.wxlogin:Add(function(r, st) Debug.Log("[game] wxlogin " .. r .. " " .. st) end)
    App.Loom.QueueOnMainThread(function()
      S:Login(function(ok, payload) Debug.Log("[game] login " .. tostring(ok) .. " " .. payload) end)
      S:CheckPaymentLimit('{"amount":"600"}', function(ok) Debug.Log("[game] limit " .. tostring(ok)) end)
    end, 0.5)
  )";
  // The client id is expected in the log below, while the client token serves as a marker that
  // must not turn up in the run's standard error.
  s.res["json/sdk/TapTap.json"] = R"({"clientId":"e2e-client","clientToken":"e2e-secret-token"})";
  s.index = IndexJson(1, 0, 1);
  Pack(s, Streaming(), "services");
  // The file lies beside the packed assets, in the game folder itself. The compliance entry has
  // its own delay of 0.2 s, longer than the store's 0.1 s, so code 1030 is expected after the
  // login success.
  WriteFile(game_ / "simulation.json", R"({
    "store": {"delay": 0.1, "account": {"openid": "o-e2e", "name": "E2E", "access_token": {"mac_key": "e2e-mac"}},
              "compliance": [{"code": 1030, "message": "limit", "delay": 0.2}]},
    "oaid": {"id": "e2e-oaid", "delay": 0.3},
    "channelReader": {"channel": ""},
    "nativeResults": {"results": [{"at": 0.4, "method": "WxLogin", "text": "wx-code"}]}
  })");
  auto log = Run({"--platform", "android", "--frames", "45"});
  EXPECT_TRUE(
      InOrder(log, {
                       {"info", "[CTapTap] Brenvik Init 已发起, clientId=e2e-client"},
                       {"info", "[CTapTap] Brenvik 初始化完成，SDK 就绪"},
                       {"info", "[OAIDozv] OAID: e2e-oaid"},
                       {"info", "[game] oaid e2e-oaid"},
                       {"info", "[game] wxlogin wx-code fail"},
                       {"error", "[CTapTap] 金额参数解析失败: \"amount\" is not a 64-bit integer"},
                       {"info", "[game] limit false"},
                       {"info", "[CTapTap] 登录成功: openid=o-e2e, name=E2E"},
                       {"info", "[game] login true {\"access_token\":{\"mac_key\":\"e2e-mac\"},\"openid\":\"o-e2e\""},
                       {"warning", "[CTapTap] 合规受限或异常 code=1030, msg=limit"},
                       {"info", "[game] compliance 1030"},
                   }));
  // Searches the whole standard error of the last run, not single entries, so the token is also
  // found inside a longer line.
  EXPECT_EQ(last_.err.find("e2e-secret-token"), std::string::npos);
}

}  // namespace
}  // namespace e2e
