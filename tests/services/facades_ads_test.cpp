// Wrapper.Init's order of start-ups and the Ads facade over the real ad
// service, bridge and simulated ad library.
#include <gtest/gtest.h>

#include "platform/java/oaid_sim.h"
#include "platform/java/store_sim.h"
#include "services/c_tap_tap.h"
#include "services/oaidozv.h"
#include "tests/services/ad_fixture.h"

namespace {

using Korvane::SDK::CTapTap;
using platform::engine::LogCapture;
using platform::engine::LogLevel;
using services_test::AdServiceTest;
using services_test::kAdConfig;
namespace engine = platform::engine;
namespace java = platform::java;

class FacadeAdsTest : public AdServiceTest {
 protected:
  void SetUp() override {
    AdServiceTest::SetUp();
    CTapTap::ResetForTests();
    Run("SDK = Korvane.SDK A:SetEvents(nil) SDK.Ads.Instance:SetEvents(rec)");
  }
  void TearDown() override {
    CTapTap::ResetForTests();
    java::StoreSdk::Install(nullptr);
    AdServiceTest::TearDown();
  }
  // Both services' configuration resources in one bundle.
  void BothConfigs() {
    services_test::LoadSdkResources(streaming_, {{"json/sdk/TapTap.json", R"({"clientId":"cid","clientToken":"tok"})"},
                                                 {"json/sdk/AdTapTap.json", kAdConfig}});
  }
  std::shared_ptr<java::OaidSimulation> Oaid(double delay) {
    java::OaidSettings s;
    s.id = "oaid-7";
    s.delay = delay;
    return java::RegisterOaidLibrary(s);
  }
};

TEST_F(FacadeAdsTest, InitStartsTheStoreThenTheAdServiceOnceTheOaidIsAnswered) {
  BothConfigs();
  auto store = java::InstallStoreSimulation({});
  Oaid(0.3);
  LogCapture cap;
  // Twice before the answer: the store starts once, the ad service twice.
  Run("SDK.Wrapper.Init() SDK.Wrapper.Init()");
  EXPECT_EQ(store->Calls().size(), 1u);
  EXPECT_EQ(cap.Texts(LogLevel::Warning), std::vector<std::string>{"[CTapTap] SDK 初始化已发起"});
  Step();
  ASSERT_FALSE(Korvane::SDK::OAIDozv::GetOaid());
  EXPECT_EQ(CallsOf("initializeAsyncWithTimeouts"), 0);  // not before the OAID answer
  StepUntil([&] { return Got() == "onLoaded"; });
  EXPECT_EQ(Got(), "onLoaded");
  EXPECT_EQ(CallsOf("initializeAsyncWithTimeouts"), 2);
  EXPECT_EQ(CallsOf("loadRewardVideoAd"), 1);
  EXPECT_EQ(Eval<std::string>("SDK.Oaid.GetOaid()"), "oaid-7");

  // Once the OAID is known the start-up runs at once, inside Init.
  cap.Clear();
  Run("SDK.Wrapper.Init()");
  EXPECT_EQ(cap.Texts(LogLevel::Warning),
            (std::vector<std::string>{"[CTapTap] SDK 初始化已发起", "[AdTapTap] SDK 已初始化"}));
}

TEST_F(FacadeAdsTest, StoreConfigurationFaults) {
  // Missing: logged by the store service, and Init goes on to the OAID.
  Config(kAdConfig);
  java::InstallStoreSimulation({});
  auto oaid = Oaid(0);
  LogCapture cap;
  Run("SDK.Wrapper.Init()");
  EXPECT_EQ(cap.Texts(LogLevel::Error), (std::vector<std::string>{"[CTapTap] ResourceManager 加载失败: json/sdk/TapTap.json",
                                                                  "[CTapTap] 配置文件加载失败"}));
  EXPECT_EQ(oaid->requests(), 1);
  StepUntil([&] { return Got() == "onLoaded"; });
  EXPECT_EQ(Got(), "onLoaded");

  // Malformed: the error reaches the script and the OAID is never asked.
  CTapTap::ResetForTests();
  Korvane::SDK::OAIDozv::ResetForTests();
  auto again = Oaid(0);
  services_test::LoadSdkResources(streaming_, {{"json/sdk/TapTap.json", "{oops"}});
  EXPECT_NE(ErrorOf("SDK.Wrapper.Init()").find("json/sdk/TapTap.json: not JSON"), std::string::npos);
  Step();
  EXPECT_EQ(again->requests(), 0);
}

TEST_F(FacadeAdsTest, AdsForwardsToTheAdServiceAndRemoveSilencesItsEvents) {
  EXPECT_TRUE(Eval<bool>("SDK.Ads.Instance == SDK.Ads.Instance"));
  Config(kAdConfig);
  // Ready before any start-up starts the service.
  EXPECT_FALSE(Eval<bool>("SDK.Ads.Instance:Ready()"));
  StepUntil([&] { return Got() == "onLoaded"; });
  EXPECT_TRUE(Eval<bool>("SDK.Ads.Instance:Ready()"));
  LogCapture cap;
  Run("got = {} SDK.Ads.Instance:Load() SDK.Ads.Instance:Load()");
  EXPECT_EQ(cap.Texts(), (std::vector<std::string>{"[AdTapTap] 广告加载中, slotId=1001",
                                                   "[AdTapTap] 正在加载中，跳过此次调用"}));
  StepUntil([&] { return Got() == "onLoaded"; });
  Run("got = {} SDK.Ads.Instance:Show()");
  StepUntil([&] { return Got().find("onLoaded") != std::string::npos; }, 200);
  EXPECT_EQ(Got(), R"(onShow onReward={"rewardVerify":true,"rewardName":"reward","rewardAmount":1} onClosed onLoaded)");

  // Removed: the next show and load run and log, and nobody hears of them.
  Run("got = {} SDK.Ads.Instance:Remove() SDK.Ads():Show()");
  cap.Clear();
  StepUntil([&] { return CallsOf("loadRewardVideoAd") == 4 && Service()->heldAd() && !Service()->isShowing(); }, 200);
  EXPECT_TRUE(cap.Contains("[AdTapTap] 广告已关闭"));
  EXPECT_TRUE(cap.Contains("[AdTapTap] 广告加载完成"));
  EXPECT_EQ(Got(), "");
}

}  // namespace
