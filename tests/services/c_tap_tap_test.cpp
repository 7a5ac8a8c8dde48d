#include "services/c_tap_tap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/engine/application.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/bundle.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/time.h"
#include "platform/java/korvane_utils_sim.h"
#include "platform/java/store_sim.h"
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

constexpr const char* kGoodConfig = R"({"clientId":"cid-1","clientToken":"secret-token-1","enableLog":true})";

class StoreTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    streaming_ = services_test::ConfigureAndroidApp(dir_);
    App::ResourceManager::Clear();
    CTapTap::ResetForTests();
    java::ChannelSettings channel;
    channel.channel = "store-cn";
    java::RegisterChannelReader(channel);
    App::Loom::Current();
    Run("S = Korvane.SDK.CTapTap.Instance");
    Run(services_test::kRecordCalls);
  }
  void TearDown() override {
    CTapTap::ResetForTests();
    java::StoreSdk::Install(nullptr);
    App::ResourceManager::Clear();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    ServicesTest::TearDown();
  }

  // The configuration resource, or none; loaded through the resource manager.
  void Config(std::optional<std::string> text) {
    if (text)
      services_test::LoadSdkResources(streaming_, {{"json/sdk/TapTap.json", *text}});
    else
      services_test::LoadSdkResources(streaming_, {});
  }
  std::shared_ptr<java::StoreSimulation> Store(java::StoreSettings s = {}) { return java::InstallStoreSimulation(s); }
  // Configured, started and ready.
  std::shared_ptr<java::StoreSimulation> Ready(java::StoreSettings s = {}) {
    auto sim = Store(s);
    Config(kGoodConfig);
    CTapTap::Instance()->Init();
    Step();
    EXPECT_TRUE(CTapTap::Instance()->isInitialized());
    return sim;
  }
  std::string Got() { return Eval<std::string>("table.concat(got, ' ')"); }

  bundle_fixture::TempDir dir_;
  std::string streaming_;
};

TEST_F(StoreTest, InitStartsTheSdkOnceWithTheConfiguredOptions) {
  auto sim = Store();
  Config(kGoodConfig);
  LogCapture cap;
  Run("S:Init() S:Init()");
  EXPECT_EQ(sim->Calls(), std::vector<std::string>{"init clientId=cid-1 region=China orientation=0 log=true "
                                                   "modules=compliance,event(store-cn)"});
  EXPECT_EQ(sim->lastCore()->clientToken, "secret-token-1");
  EXPECT_FALSE(CTapTap::Instance()->isInitialized());
  Step();
  EXPECT_TRUE(CTapTap::Instance()->isInitialized());
  using E = std::pair<LogLevel, std::string>;
  EXPECT_EQ(cap.Entries(), (std::vector<E>{{LogLevel::Info, "[CTapTap] Brenvik Init 已发起, clientId=cid-1"},
                                           {LogLevel::Warning, "[CTapTap] SDK 初始化已发起"},
                                           {LogLevel::Info, "[CTapTap] Brenvik 初始化完成，SDK 就绪"}}));
  EXPECT_FALSE(cap.Contains("secret-token-1"));
}

TEST_F(StoreTest, AnEmptyOrMissingChannelReportsTaptap) {
  for (std::optional<std::string> channel : {std::optional<std::string>(), std::optional<std::string>("")}) {
    CTapTap::ResetForTests();
    java::ChannelSettings c;
    c.channel = channel;
    java::RegisterChannelReader(c);
    auto sim = Store();
    Config(kGoodConfig);
    CTapTap::Instance()->Init();
    EXPECT_NE(sim->Calls().at(0).find("event(taptap)"), std::string::npos);
  }
}

TEST_F(StoreTest, BadConfigurationsNeverStartTheSdk) {
  struct Case {
    std::optional<std::string> text;
    bool raises;
    std::vector<std::string> errors;
  } cases[] = {
      {std::nullopt, false, {"[CTapTap] ResourceManager 加载失败: json/sdk/TapTap.json", "[CTapTap] 配置文件加载失败"}},
      {"not json", true, {}},
      {"[1, 2]", true, {}},
      {std::string(100000, '[') + std::string(100000, ']'), true, {}},
      {R"({"clientId": 5, "clientToken": "t"})", true, {}},
      {R"({"clientId": "c", "clientToken": "t", "enableLog": "yes"})", true, {}},
      {R"({"clientId": "c"})", false, {"[CTapTap] clientId/clientToken 未配置（json/sdk/TapTap.json）"}},
      {R"({})", false, {"[CTapTap] clientId/clientToken 未配置（json/sdk/TapTap.json）"}},
  };
  for (auto& c : cases) {
    CTapTap::ResetForTests();
    auto sim = Store();
    Config(c.text);
    LogCapture cap;
    std::string err = ErrorOf("S = Korvane.SDK.CTapTap.Instance S:Init()");
    EXPECT_EQ(!err.empty(), c.raises) << err;
    EXPECT_EQ(cap.Texts(LogLevel::Error), c.errors) << c.text.value_or("(missing)").substr(0, 40);
    EXPECT_TRUE(sim->Calls().empty());
    EXPECT_FALSE(CTapTap::Instance()->isInitialized());
  }
}

TEST_F(StoreTest, AFailedInitIsTriedAgainOnceTheResourceIsThere) {
  auto sim = Store();
  Config(std::nullopt);
  CTapTap::Instance()->Init();
  Config(R"({"clientId": "c"})");
  CTapTap::Instance()->Init();  // parsed and cached, still no token
  Config(kGoodConfig);
  LogCapture cap;
  CTapTap::Instance()->Init();  // the cached configuration holds
  EXPECT_EQ(cap.Texts(LogLevel::Error),
            std::vector<std::string>{"[CTapTap] clientId/clientToken 未配置（json/sdk/TapTap.json）"});
  CTapTap::ResetForTests();
  CTapTap::Instance()->Init();
  EXPECT_EQ(sim->Calls().size(), 1u);
}

TEST_F(StoreTest, SdkStartFailureLeavesTheServiceFailedForGood) {
  java::StoreSettings s;
  s.init = java::StoreSettings::Init::Fail;
  s.initCode = 7;
  s.initMessage = std::nullopt;
  Store(s);
  Config(kGoodConfig);
  CTapTap::Instance()->Init();
  LogCapture cap;
  Step();
  CTapTap::Instance()->Init();
  Run("S:Login(rec) now = #got");
  EXPECT_EQ(cap.Texts(), (std::vector<std::string>{"[CTapTap] Brenvik 初始化失败: code=7, msg=",
                                                   "[CTapTap] SDK 初始化已发起", "[CTapTap] SDK 未初始化"}));
  EXPECT_EQ(Eval<int>("now"), 1);  // answered before Login returned
  EXPECT_EQ(Got(), "false|");
}

TEST_F(StoreTest, LoginOutcomesReachTheScriptOnTheMainThreadAfterLoginReturns) {
  using L = java::StoreSettings::Login;
  struct Case {
    L login;
    bool signedIn;
    bool ok;
    LogLevel level;
    std::string line;
    bool askedToLogIn;
  } cases[] = {
      {L::Success, false, true, LogLevel::Info, "[CTapTap] 登录成功: openid=o-9, name=Ann", true},
      {L::Cancel, true, true, LogLevel::Info, "[CTapTap] 登录成功: openid=o-9, name=Ann", false},
      {L::Cancel, false, false, LogLevel::Info, "[CTapTap] 用户取消登录", true},
      {L::Error, false, false, LogLevel::Warning, "[CTapTap] 登录失败: network unreachable", true},
  };
  for (auto& c : cases) {
    CTapTap::ResetForTests();
    java::StoreSettings s;
    s.login = c.login;
    s.signedIn = c.signedIn;
    s.account.openid = "o-9";
    s.account.name = "Ann";
    s.account.accessToken = R"({"mac_key":"secret-mac"})";
    s.compliance = {};
    auto sim = Ready(s);
    LogCapture cap;
    Run("got = {} S = Korvane.SDK.CTapTap.Instance S:Login(rec) now = #got");
    EXPECT_EQ(Eval<int>("now"), 0);
    Step(2);  // the current account, then the login dialog
    EXPECT_EQ(Got(), c.ok ? "true|" + sim->AccountJson() : std::string("false|"));
    EXPECT_EQ(cap.Entries(), (std::vector<std::pair<LogLevel, std::string>>{{c.level, c.line}}));
    EXPECT_FALSE(cap.Contains("secret-mac"));
    auto calls = sim->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "login basic_info"), c.askedToLogIn ? 1 : 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setUser o-9"), c.ok ? 1 : 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "startCompliance o-9"), c.ok ? 1 : 0);
  }
}

TEST_F(StoreTest, ALoginWithoutAnAccountOrOpenIdIsRefused) {
  for (bool none : {true, false}) {
    CTapTap::ResetForTests();
    java::StoreSettings s;
    if (none)
      s.login = java::StoreSettings::Login::None;
    else
      s.account.openid = "";
    auto sim = Ready(s);
    LogCapture cap;
    Run("got = {} Korvane.SDK.CTapTap.Instance:Login(rec)");
    Step(2);
    EXPECT_EQ(Got(), "false|");
    EXPECT_TRUE(cap.Texts().empty());
  }
}

TEST_F(StoreTest, ComplianceCodesReachTheScriptAtTheNextFrame) {
  java::StoreSettings s;
  s.compliance = {{500, std::nullopt, 0}, {1030, "time limit", 0}, {1050, std::nullopt, 0.5}};
  auto sim = Ready(s);
  Run("S:SetOnCompliance(function(code) got[#got + 1] = tostring(code) .. ':' .. "
      "tostring(OstrelEngine.Time.frameCount) end)");
  LogCapture cap;
  CTapTap::Instance()->Login({});
  Step();  // current account
  Step();  // login, compliance starts
  int frame = engine::Time::frameCount();
  Step();  // the first two codes
  EXPECT_EQ(Got(), "1030:" + std::to_string(frame + 1));
  Run("S:SetOnCompliance(nil)");
  Step(6);
  EXPECT_EQ(Got(), "1030:" + std::to_string(frame + 1));  // no callback for 1050
  EXPECT_TRUE(cap.Contains("[CTapTap] 合规认证通过（500），可正常游戏"));
  EXPECT_TRUE(cap.Contains("[CTapTap] 合规受限或异常 code=1030, msg=time limit"));
  EXPECT_TRUE(cap.Contains("[CTapTap] 合规受限或异常 code=1050, msg="));
}

// The compliance callback is in place before anyone can see the service ready.
TEST_F(StoreTest, ComplianceListensBeforeTheServiceIsReady) {
  struct Sdk : java::StoreSdk {
    std::shared_ptr<java::StoreInitListener> listener;
    bool readyWhenRegistered = true;
    void RegisterInitListener(std::shared_ptr<java::StoreInitListener> l) override { listener = l; }
    void UnregisterInitListener(const std::shared_ptr<java::StoreInitListener>&) override {}
    void Init(java::StoreCoreOptions, std::vector<java::StoreModuleOptions>) override {
      std::thread([l = listener] { l->OnInitSuccess(); }).join();
    }
    void GetCurrentAccount(AccountDone) override {}
    void Login(std::vector<std::string>, AccountDone) override {}
    void Logout() override {}
    void RegisterComplianceCallback(ComplianceCallback) override {
      readyWhenRegistered = CTapTap::Instance()->isInitialized();
    }
    void StartCompliance(std::string) override {}
    void ExitCompliance() override {}
    void CheckPaymentLimit(int64_t, LimitDone) override {}
    void SubmitPayment(int64_t, SubmitDone) override {}
    void SetUserId(std::string) override {}
    void ClearUser() override {}
    void ReportPurchase(java::StorePurchase) override {}
    void ReportCustomEvent(std::string, std::string) override {}
  };
  auto sdk = std::make_shared<Sdk>();
  java::StoreSdk::Install(sdk);
  Config(kGoodConfig);
  CTapTap::Instance()->Init();
  EXPECT_TRUE(CTapTap::Instance()->isInitialized());
  EXPECT_FALSE(sdk->readyWhenRegistered);
}

TEST_F(StoreTest, LogoutActsOnlyWhenReadyAndTellsNoScript) {
  auto sim = Store();
  Run("S:Logout() Korvane.SDK.CTapTap.SetOnLogout(rec) Korvane.SDK.CTapTap.SetOnSwitchAccount(rec)");
  EXPECT_TRUE(sim->Calls().empty());
  sim = Ready();
  Run("S:Logout()");
  Step(3);
  auto calls = sim->Calls();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"exitCompliance", "logout", "clearUser"}));
  EXPECT_EQ(Got(), "");
}

TEST_F(StoreTest, PaymentChecksAnswerAtOnceUnlessTheServiceIsAsked) {
  struct Case {
    const char* args;  // Lua expression
    const char* answer;
    const char* error;  // after "[CTapTap] 金额参数解析失败: ", or ""
  } cases[] = {
      {"'{}'", "true", ""},
      {"'{\"amount\":0}'", "true", ""},
      {"'{\"amount\":-5}'", "true", ""},
      {"'{\"other\":600}'", "true", ""},
      {"nil", "false", "no text"},
      {"'not json'", "false", "not JSON: Invalid value. (offset 1)"},
      {"'[600]'", "false", "not a JSON object"},
      {"'{\"amount\":\"600\"}'", "false", "\"amount\" is not a 64-bit integer"},
      {"'{\"amount\":6.5}'", "false", "\"amount\" is not a 64-bit integer"},
      {"'{\"amount\":1e30}'", "false", "\"amount\" is not a 64-bit integer"},
      {"'{\"amount\":99999999999999999999}'", "false", "\"amount\" is not a 64-bit integer"},
      {"string.rep('[', 100000)", "false", "not JSON: Invalid value. (offset 100000)"},
  };
  auto sim = Ready();
  auto before = sim->Calls().size();
  for (auto& c : cases) {
    for (const char* op : {"CheckPaymentLimit", "SubmitPayment"}) {
      LogCapture cap;
      Run(std::string("got = {} S:") + op + "(" + c.args + ", rec) now = table.concat(got, ' ')");
      EXPECT_EQ(Eval<std::string>("now"), c.answer) << op << " " << c.args;
      std::vector<std::string> errors;
      if (*c.error) errors.push_back(std::string("[CTapTap] 金额参数解析失败: ") + c.error);
      EXPECT_EQ(cap.Texts(LogLevel::Error), errors) << op << " " << c.args;
    }
  }
  EXPECT_EQ(sim->Calls().size(), before);  // the service was never asked
}

TEST_F(StoreTest, PaymentChecksBeforeReadyAreAllowedAtOnce) {
  auto sim = Store();
  Run("S:CheckPaymentLimit('{\"amount\":600}', rec) S:SubmitPayment('{\"amount\":600}', rec) now = #got");
  EXPECT_EQ(Eval<int>("now"), 2);
  EXPECT_EQ(Got(), "true true");
  EXPECT_TRUE(sim->Calls().empty());
}

TEST_F(StoreTest, PaymentAnswersOfTheComplianceService) {
  using Lim = java::StoreSettings::Limit;
  using Sub = java::StoreSettings::Submit;
  struct Case {
    Lim limit;
    int status;
    Sub submit;
    const char *check, *submitAnswer;
    std::vector<std::pair<LogLevel, std::string>> log;
  } cases[] = {
      {Lim::Result,
       1,
       Sub::Success,
       "true",
       "true",
       {{LogLevel::Info, "[CTapTap] CheckPaymentLimit: amount=600, status=1, canPay=True"},
        {LogLevel::Info, "[CTapTap] SubmitPayment 成功: amount=600"}}},
      {Lim::Result,
       2,
       Sub::Error,
       "false",
       "false",
       {{LogLevel::Info, "[CTapTap] CheckPaymentLimit: amount=600, status=2, canPay=False"},
        {LogLevel::Error, "[CTapTap] SubmitPayment 异常: payment submission failed"}}},
      {Lim::None,
       1,
       Sub::Success,
       "false",
       "true",
       {{LogLevel::Info, "[CTapTap] CheckPaymentLimit: amount=600, status=, canPay=False"},
        {LogLevel::Info, "[CTapTap] SubmitPayment 成功: amount=600"}}},
      {Lim::Error,
       1,
       Sub::Success,
       "false",
       "true",
       {{LogLevel::Error, "[CTapTap] CheckPaymentLimit 异常: payment limit service unavailable"},
        {LogLevel::Info, "[CTapTap] SubmitPayment 成功: amount=600"}}},
  };
  for (auto& c : cases) {
    CTapTap::ResetForTests();
    java::StoreSettings s;
    s.paymentLimit = c.limit;
    s.paymentStatus = c.status;
    s.submitPayment = c.submit;
    auto sim = Ready(s);
    LogCapture cap;
    Run(R"(got = {} S = Korvane.SDK.CTapTap.Instance
      S:CheckPaymentLimit('{"amount":600}', function(ok) got[#got + 1] = "check:" .. tostring(ok) end)
      S:SubmitPayment('{"amount":600,"note":"x"}', function(ok) got[#got + 1] = "submit:" .. tostring(ok) end)
      now = #got)");
    EXPECT_EQ(Eval<int>("now"), 0);
    Step();
    EXPECT_EQ(Got(), std::string("check:") + c.check + " submit:" + c.submitAnswer);
    EXPECT_EQ(cap.Entries(), c.log);
    auto calls = sim->Calls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"checkPaymentLimit 600", "submitPayment 600"}));
  }
}

TEST_F(StoreTest, ReportsGoToTheEventServiceWhateverTheState) {
  auto sim = Store();
  LogCapture cap;
  Run(R"(
    S:ReportCharge('{"orderid":"o1","product":"gem","amount":600,"payment":"alipay"}')
    S:ReportCharge('{"orderid":"o2","currency":"","amount":1}')
    S:ReportCharge('{"orderid":"o3","currency":"USD"}')
    S:ReportCharge('not json')
    S:ReportCharge(nil)
    S:ReportEvent("level_up", '{"level":3}')
    S:ReportEvent(nil, nil)
  )");
  EXPECT_EQ(sim->Calls(), (std::vector<std::string>{
                              "purchase order=o1 product=gem amount=600 currency=CNY payment=alipay properties={}",
                              "purchase order=o2 product= amount=1 currency=CNY payment= properties={}",
                              "purchase order=o3 product= amount=0 currency=USD payment= properties={}",
                              "event level_up {\"level\":3}", "event  "}));
  EXPECT_EQ(cap.Texts(),
            (std::vector<std::string>{"[CTapTap] ReportCharge: order=o1, product=gem, amount=600, payment=alipay",
                                      "[CTapTap] ReportCharge: order=o2, product=, amount=1, payment=",
                                      "[CTapTap] ReportCharge: order=o3, product=, amount=0, payment=",
                                      "[CTapTap] ReportCharge 参数解析失败: not JSON: Invalid value. (offset 1)",
                                      "[CTapTap] ReportCharge 参数解析失败: no text"}));
  // A member of the wrong type inside a well-formed report reaches the caller.
  EXPECT_NE(ErrorOf("S:ReportCharge('{\"amount\":\"600\"}')").find("amount"), std::string::npos);
  EXPECT_EQ(sim->Calls().size(), 5u);
}

}  // namespace
