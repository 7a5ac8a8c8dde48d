// The script facades Wrapper, Account, Pay and Oaid: kind words, fixed
// answers and what reaches the services behind them.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/engine/application.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/bundle.h"
#include "platform/java/korvane_utils_sim.h"
#include "platform/java/oaid_sim.h"
#include "platform/java/store_sim.h"
#include "services/account.h"
#include "services/c_tap_tap.h"
#include "services/pay.h"
#include "shell/loom.h"
#include "shell/resource_manager.h"
#include "tests/platform_engine/bundle_fixture.h"
#include "tests/services/services_fixture.h"

namespace {

using Korvane::SDK::CTapTap;
using platform::engine::LogCapture;
using platform::engine::LogLevel;
using services_test::ServicesTest;
namespace engine = platform::engine;
namespace java = platform::java;

class FacadeTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    const std::string streaming = services_test::ConfigureAndroidApp(dir_);
    engine::Application::ClearOpenedURLs();
    services_test::LoadSdkResources(streaming, {{"json/sdk/TapTap.json", R"({"clientId":"cid","clientToken":"tok"})"}});
    CTapTap::ResetForTests();
    java::RegisterChannelReader({});
    App::Loom::Current();
    Run("SDK = Korvane.SDK");
    Run(services_test::kRecordCalls);
  }
  void TearDown() override {
    CTapTap::ResetForTests();
    java::StoreSdk::Install(nullptr);
    App::ResourceManager::Clear();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Application::ClearOpenedURLs();
    ServicesTest::TearDown();
  }
  std::shared_ptr<java::StoreSimulation> ReadyStore() {
    auto sim = java::InstallStoreSimulation({});
    CTapTap::Instance()->Init();
    Step();
    EXPECT_TRUE(CTapTap::Instance()->isInitialized());
    return sim;
  }
  std::string Got() { return Eval<std::string>("table.concat(got, ' ')"); }

  bundle_fixture::TempDir dir_;
};

TEST_F(FacadeTest, InstancesAreOneObjectEvenWhenFirstReadOnManyThreads) {
  std::vector<std::shared_ptr<Korvane::SDK::Pay>> seen(8);
  std::vector<std::thread> threads;
  for (auto& s : seen) threads.emplace_back([&s] { s = Korvane::SDK::Pay::Instance(); });
  for (auto& t : threads) t.join();
  for (auto& s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_TRUE(Eval<bool>("SDK.Pay.Instance == SDK.Pay.Instance and SDK.Account.Instance == SDK.Account.Instance"));
  // An object a script makes itself forwards to the same services.
  Run("SDK.Pay():Charge('taptap', '', rec) SDK.Wrapper.Launch() rec(SDK.Wrapper() ~= nil, SDK.Oaid() ~= nil)");
  EXPECT_EQ(Got(), R"(false|{"status":"fail","code":-1,"message":"iap not integrated"} true|true)");
}

TEST_F(FacadeTest, OnlyTheExactKindTaptapReachesTheStoreAccount) {
  auto sim = ReadyStore();
  for (const char* kind : {"'TapTap'", "'H5'", "''", "nil"}) {
    LogCapture cap;
    Run(std::string("SDK.Account.Instance:Login(") + kind + ", rec) SDK.Account.Instance:Logout(" + kind + ")");
    Step(3);
    EXPECT_EQ(Got(), "") << kind;
    EXPECT_TRUE(cap.Entries().empty()) << kind;
  }
  EXPECT_EQ(sim->Calls().size(), 1u);  // the start-up alone
  Run("SDK.Account.Instance:Login('taptap', rec)");
  Step(3);
  EXPECT_EQ(Got().rfind("true|{", 0), 0u) << Got();
  Run("SDK.Account.Instance:Logout('taptap')");
  auto calls = sim->Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"exitCompliance", "logout", "clearUser"}));
}

TEST_F(FacadeTest, AccountCallbacks) {
  // Compliance: stored on the store service, replaced, cleared by none.
  Run("SDK.Account.Instance:SetOnCompliance(rec)");
  ASSERT_TRUE(CTapTap::Instance()->onCompliance);
  CTapTap::Instance()->onCompliance(1030);
  Run("SDK.Account.Instance:SetOnCompliance(function(c) rec('second', c) end)");
  CTapTap::Instance()->onCompliance(1050);
  EXPECT_EQ(Got(), "1030 second|1050");
  Run("SDK.Account.Instance:SetOnCompliance(nil)");
  EXPECT_FALSE(CTapTap::Instance()->onCompliance);

  // Logout and switch callbacks are accepted and never called.
  ReadyStore();
  Run("got = {} SDK.Account.Instance:SetOnLogout(rec) SDK.Account.Instance:SetOnSwitch(rec)"
      " SDK.Account.Instance:Logout('taptap')");
  Step(3);
  EXPECT_EQ(Got(), "");
}

TEST_F(FacadeTest, ChargeByKind) {
  struct Case {
    const char* call;
    std::string got;
    std::vector<std::string> urls;
    std::vector<std::string> warnings;
  } cases[] = {
      {"'H5', 'https://pay.example/o/1', rec", "", {"https://pay.example/o/1"}, {}},
      {"'H5', nil, rec", "", {}, {}},
      {"'taptap', 'whatever', rec",
       R"(false|{"status":"fail","code":-1,"message":"iap not integrated"})",
       {},
       {"[Pay] TapTap 内购未接入，且服务端未下发支付链接"}},
      {"'taptap', '{}'", "", {}, {"[Pay] TapTap 内购未接入，且服务端未下发支付链接"}},
      {"'h5', 'https://pay.example/o/2', rec", "", {}, {}},
      {"'TapTap', '{}', rec", "", {}, {}},
      {"nil, '{}', rec", "", {}, {}},
  };
  for (auto& c : cases) {
    engine::Application::ClearOpenedURLs();
    LogCapture cap;
    // The answer is given before Charge returns.
    Run(std::string("got = {} SDK.Pay.Instance:Charge(") + c.call + ") now = #got");
    EXPECT_EQ(Got(), c.got) << c.call;
    EXPECT_EQ(Eval<int>("now"), Eval<int>("#got")) << c.call;
    EXPECT_EQ(engine::Application::openedURLs(), c.urls) << c.call;
    EXPECT_EQ(cap.Texts(LogLevel::Warning), c.warnings) << c.call;
    EXPECT_EQ(cap.Entries().size(), c.warnings.size()) << c.call;
  }
}

TEST_F(FacadeTest, PaymentChecksAndReportsGoToTheStoreService) {
  // Before the store is ready a positive amount is allowed at once; an
  // unreadable one is refused.
  Run("SDK.Pay.Instance:CheckPayLimit('{\"amount\":600}', rec) SDK.Pay.Instance:SubmitPay('oops', rec)");
  EXPECT_EQ(Got(), "true false");
  auto sim = ReadyStore();
  Run("got = {} SDK.Pay.Instance:CheckPayLimit('{\"amount\":600}', rec) SDK.Pay.Instance:SubmitPay('{\"amount\":600}', rec)"
      " SDK.Wrapper.ReportCharge('{\"orderid\":\"o1\",\"product\":\"gem\",\"amount\":600,\"payment\":\"wx\"}')"
      " SDK.Wrapper.ReportEvent('level_up', '{\"level\":3}')");
  Step();
  EXPECT_EQ(Got(), "true true");
  auto calls = sim->Calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
            (std::vector<std::string>{"checkPaymentLimit 600", "submitPayment 600",
                                      "purchase order=o1 product=gem amount=600 currency=CNY payment=wx properties={}",
                                      "event level_up {\"level\":3}"}));
}

TEST_F(FacadeTest, CheckWordAnswersAtOnceWithTheWordUnchanged) {
  Run("SDK.Wrapper.CheckWord('', rec) SDK.Wrapper.CheckWord('坏词 x', rec) SDK.Wrapper.CheckWord(nil, rec)"
      " SDK.Wrapper.CheckWord('no callback')");
  EXPECT_EQ(Got(), "true| true|坏词 x true|nil");
}

TEST_F(FacadeTest, GetOaidFollowsTheOaidService) {
  java::OaidSettings s;
  s.outcome = java::OaidSettings::Outcome::Error;
  java::RegisterOaidLibrary(s);
  EXPECT_TRUE(Eval<bool>("SDK.Oaid.GetOaid() == nil"));
  Korvane::SDK::OAIDozv::Init({});
  Step();
  EXPECT_EQ(Eval<std::string>("SDK.Oaid.GetOaid()"), "");
}

}  // namespace
