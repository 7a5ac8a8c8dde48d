#include "services/native_resp.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sync_context.h"
#include "platform/java/native_results_sim.h"
#include "platform/java/simulation.h"
#include "shell/loom.h"
#include "tests/services/services_fixture.h"

namespace {

using App::NativeResp;
using services_test::ServicesTest;
namespace engine = platform::engine;
namespace java = platform::java;

class NativeRespTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Run(R"lua(
      go = OstrelEngine.GameObject("NativeResp")
      resp = go:AddComponent(App.NativeResp)
      got = {}
      function rec(tag) return function(r, s) got[#got + 1] = tag .. "(" .. r .. "," .. s .. ")" end end
      function seen() return table.concat(got, " ") end
    )lua");
  }
  std::string Seen() { return Eval<std::string>("seen()"); }
};

TEST_F(NativeRespTest, ImmediateEntryPointsRaiseBeforeReturning) {
  struct Case {
    const char* entry;
    const char* event;
  };
  for (auto c : {Case{"AliAuth", "aliauth"}, Case{"WxLogin", "wxlogin"}, Case{"WxShare", "wxshare"},
                 Case{"Wxpay", "wxpay"}, Case{"WxMini", "wxmini"}}) {
    Run(std::string("got = {} resp.") + c.event + ":Add(rec('" + c.event + "')) resp:" + c.entry +
        "('{\"code\":0}') after = seen()");
    EXPECT_EQ(Eval<std::string>("after"), std::string(c.event) + "({\"code\":0},fail)") << c.entry;
  }
}

TEST_F(NativeRespTest, QueuedEntryPointsRaiseAtTheNextDrainToThatMomentsHandlers) {
  Run(R"(
    local early, late = rec("early"), rec("late")
    resp.mobsubpolicy:Add(early)
    resp.mobverifyresult:Add(rec("result"))
    resp.mobpreverify:Add(rec("pre"))
    resp.mobverifypagecall:Add(rec("page"))
    resp.mobverifyotherway:Add(rec("other"))
    resp:MobSubPolicy("policy")
    resp:MobVerifyResult("token", "success")
    resp:MobPreVerify("pre", "ok")
    resp:MobVerifyPageCall("6119140")
    resp:MobOtherWay("sms")
    resp.mobsubpolicy:Remove(early)
    resp.mobsubpolicy:Add(late)
    resp:RemoveFunc(late)  -- does nothing
    before = seen()
  )");
  EXPECT_EQ(Eval<std::string>("before"), "");
  Step();
  EXPECT_EQ(Seen(), "late(policy,fail) result(token,success) pre(pre,ok) page(6119140,fail) other(sms,fail)");
}

TEST_F(NativeRespTest, QueuedEntryPointsAcceptAnyThread) {
  auto resp = NativeResp::Instance();
  ASSERT_TRUE(resp);
  Run("resp.mobverifyresult:Add(rec('r'))");
  App::Loom::Current();  // the game makes the dispatcher at start-up
  std::thread([resp] { resp->MobVerifyResult("from", "worker"); }).join();
  Step();
  EXPECT_EQ(Seen(), "r(from,worker)");
}

TEST_F(NativeRespTest, InstanceFollowsCreationAndDestruction) {
  auto first = NativeResp::Instance();
  Run("go2 = OstrelEngine.GameObject('second') resp2 = go2:AddComponent(App.NativeResp)");
  auto second = NativeResp::Instance();
  EXPECT_NE(first, second);
  EXPECT_TRUE(Eval<bool>("App.NativeResp.Instance == resp2"));
  engine::DestroyImmediate(first->gameObject());
  EXPECT_EQ(NativeResp::Instance(), second);
  engine::DestroyImmediate(second->gameObject());
  EXPECT_EQ(NativeResp::Instance(), nullptr);
  Run("App.NativeResp.Instance = resp");  // scripts may set it
  EXPECT_EQ(NativeResp::Instance(), first);
}

TEST_F(NativeRespTest, EngineMessagesCarryHostileTextsUnchanged) {
  Run("resp.wxlogin:Add(function(r, s) last, lastStatus = r, s end)");
  std::string nested(100000, '[');
  std::string huge(1 << 20, 'x');
  for (const std::string& text : {std::string(), std::string("not json {"), nested, huge, std::string("\0\xff", 2)}) {
    engine::EngineMessages::Send("NativeResp", "WxLogin", text);
    Step();
    EXPECT_EQ(Eval<std::string>("last"), text);
    EXPECT_EQ(Eval<std::string>("lastStatus"), "fail");
  }
}

TEST_F(NativeRespTest, ScheduledResultsArriveAsMessagesAtTheirTimes) {
  auto file = java::SimulationFile::Parse(R"({"nativeResults": {"results": [
      {"at": 0.5, "method": "WxLogin", "text": "code-1"},
      {"at": 0.2, "method": "MobSubPolicy", "text": "policy"}]}})");
  auto thread = java::StartNativeResults(java::NativeResultsSettings::FromSection(file.Section("nativeResults")));
  Run("resp.wxlogin:Add(rec('login')) resp.mobsubpolicy:Add(rec('policy'))");
  Step();  // 0.1 s
  EXPECT_EQ(Seen(), "");
  Step();  // 0.2 s: sent at the frame start, queued by the component, raised at the drain
  EXPECT_EQ(Seen(), "policy(policy,fail)");
  Step(2);
  EXPECT_EQ(Seen(), "policy(policy,fail)");
  Step();
  EXPECT_EQ(Seen(), "policy(policy,fail) login(code-1,fail)");
}

}  // namespace
