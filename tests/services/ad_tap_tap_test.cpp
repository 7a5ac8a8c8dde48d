/*
 * Exercises the rewarded-ad service from configuration to reward, through the real bridge and a
 * simulated library. Most tests queue a plan for the library's next answer, act through the script
 * or the service, and step frames until the effect shows. They then compare up to three records:
 * the events the script received, the service's log lines and the library's calls. Plans have to
 * be queued before the request they are meant for, and a request without one succeeds.
 */
#include "services/ad_tap_tap.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/engine/time.h"
#include "platform/java/java_class.h"
#include "tests/services/ad_fixture.h"

namespace {

using Korvane::SDK::AdTapTap;
using platform::engine::LogCapture;
using platform::engine::LogLevel;
using services_test::AdServiceTest;
using services_test::kAdConfig;
namespace java = platform::java;
namespace med = Talvoren::Mediation;

// The service's own lines, with their level.
std::vector<std::string> AdLines(const LogCapture& cap) {
  // The prefix is 11 characters long with its space, hence substr(11). A line of level Info
  // becomes "I ...", a warning "W ...", and any other level "E ...".
  std::vector<std::string> out;
  for (auto& [level, text] : cap.Entries()) {
    if (text.rfind("[AdTapTap] ", 0) != 0) continue;
    const char* tag = level == LogLevel::Info ? "I " : level == LogLevel::Warning ? "W " : "E ";
    out.push_back(tag + text.substr(11));
  }
  return out;
}

// A set, so that tests can ask whether a text was passed without depending on its position.
// Arguments of other kinds are skipped before they are read as strings.
std::set<std::string> Texts(const java::Args& args) {
  std::set<std::string> out;
  for (auto& a : args)
    if (a.kind() == java::Value::Kind::String) out.insert(a.AsString());
  return out;
}

// One planned call answered once with a failure. A plan with no answers at all stands for a
// request that stays open.
java::AdCallPlan Fail(const char* code = "no_fill", const char* message = "no ad") {
  java::AdCallPlan p;
  p.answers = {java::AdAnswer{false, std::string(code), std::string(message)}};
  return p;
}

java::AdShowPlan Events(std::vector<java::AdEventPlan> events) {
  java::AdShowPlan p;
  p.events = std::move(events);
  return p;
}

java::AdEventPlan Event(const char* name, double delay = 0) {
  java::AdEventPlan e;
  e.event = name;
  e.delay = delay;
  return e;
}

// The code is fixed at 3. It shows up in the service's log line but not in the payload sent to the
// script.
java::AdEventPlan Reward(bool verified, std::string name, int32_t amount, double delay = 0) {
  auto e = Event("reward", delay);
  e.rewardVerify = verified;
  e.rewardName = std::move(name);
  e.rewardAmount = amount;
  e.code = 3;
  return e;
}

TEST_F(AdServiceTest, ReadyStartsTheRuntimeAndTheWholeRoadReachesTheScript) {
  Config(kAdConfig);
  LogCapture cap;
  // The first Ready returns false but starts the runtime. The first load then follows by itself,
  // so the script hears onLoaded without asking for it.
  EXPECT_FALSE(Eval<bool>("A:Ready()"));
  StepUntil([&] { return Got() == "onLoaded"; });
  EXPECT_EQ(Got(), "onLoaded");
  // The whole list is compared, so an extra, missing or reordered line fails as well.
  EXPECT_EQ(AdLines(cap), (std::vector<std::string>{
                              "W SDK 未初始化，尝试重新初始化",
                              "I 初始化请求已发送, mediaId=12345, mediaName=Korvane Demo",
                              "I 初始化成功(版本 1.0.0): Talvoren.Mediation.TalvorenInitResult",
                              "I 广告加载中, slotId=1001",
                              "I 广告加载完成",
                          }));
  // The identity reached the library; the key went nowhere else.
  auto init = lib->Calls().at(0);
  ASSERT_EQ(init.method, "initializeAsyncWithTimeouts");
  auto texts = Texts(init.args);
  EXPECT_TRUE(texts.count("mk-secret-7f3a9c"));
  EXPECT_TRUE(texts.count("store-cn"));
  EXPECT_TRUE(texts.count("Korvane Demo"));
  EXPECT_EQ(CallsOf("loadRewardVideoAd"), 1);

  // The growing delays fix the order in which the events arrive.
  lib->PlanNextShow(
      Events({Event("show"), Event("click", 0.1), Reward(true, "gold", 10, 0.2), Event("close", 0.3)}));
  EXPECT_TRUE(Eval<bool>("A:Ready()"));
  cap.Clear();
  ClearGot();
  Run("A:Show()");
  // Closing an ad starts the next load unasked, so the round is complete only when onLoaded
  // follows onClosed.
  StepUntil([&] { return Got().find("onClosed onLoaded") != std::string::npos; });
  EXPECT_EQ(Got(), R"(onShow onClicked onReward={"rewardVerify":true,"rewardName":"gold","rewardAmount":10} )"
                   "onClosed onLoaded");
  EXPECT_EQ(AdLines(cap), (std::vector<std::string>{
                              "I 广告已显示",
                              "I 广告被点击",
                              "I 奖励回调: verified=True, name=gold, amount=10, code=3",
                              "I 广告已关闭",
                              "I 广告加载中, slotId=1001",
                              "I 广告加载完成",
                          }));
  // The closed ad is gone from the library; the new one is the only one.
  ASSERT_EQ(lib->Ads().size(), 1u);
  EXPECT_EQ(lib->Ads()[0].state, java::AdLibrary::AdState::Loaded);
  EXPECT_EQ(med::Internal::RegisteredAdCount(), 1u);
  EXPECT_FALSE(cap.Contains("mk-secret-7f3a9c"));
}

TEST_F(AdServiceTest, AMissingChannelStartsAsTaptapAndASecondInitOnlyWarns) {
  java::ChannelSettings c;
  c.channel = std::nullopt;
  // Replaces the reader that SetUp registered. It has to come before Started, because the channel
  // is passed along with the first initialization.
  java::RegisterChannelReader(c);
  Started();
  auto texts = Texts(lib->Calls().at(0).args);
  EXPECT_TRUE(texts.count("taptap"));
  LogCapture cap;
  Run("A:Init()");
  // The second Init gives one warning and sends nothing to the library.
  EXPECT_EQ(AdLines(cap), std::vector<std::string>{"W SDK 已初始化"});
  EXPECT_EQ(CallsOf("initializeAsyncWithTimeouts"), 1);
}

TEST_F(AdServiceTest, BadConfigurationsNeverReachTheRuntime) {
  const std::string invalid = "E mediaId/mediaName/mediaKey 配置无效（mediaName 需与后台一致）";
  // Text that is not a JSON object, or a field of the wrong type such as a quoted or fractional
  // mediaId, raises an error in the script and writes no service line. A missing file and
  // well-typed but unusable values, such as mediaId 0 or an empty name, are logged and raise
  // nothing.
  struct Case {
    std::optional<std::string> text;
    bool raises;
    std::vector<std::string> lines;
  } cases[] = {
      {std::nullopt, false, {"E ResourceManager 加载失败: json/sdk/AdTapTap.json", "E 配置文件加载失败"}},
      {"{nope", true, {}},
      {"[1]", true, {}},
      {R"({"mediaId":"12345","mediaName":"n","mediaKey":"k"})", true, {}},
      {R"({"mediaId":1.5,"mediaName":"n","mediaKey":"k"})", true, {}},
      {R"({"mediaId":1,"mediaName":"n","mediaKey":"k","debug":1})", true, {}},
      {R"({"mediaId":0,"mediaName":"n","mediaKey":"k"})", false, {invalid}},
      {R"({"mediaId":-4,"mediaName":"n","mediaKey":"k"})", false, {invalid}},
      {R"({"mediaId":1,"mediaName":"","mediaKey":"k"})", false, {invalid}},
      {R"({"mediaId":1,"mediaName":"n"})", false, {invalid}},
      {R"({"mediaId":1,"mediaName":null,"mediaKey":"k"})", false, {invalid}},
  };
  for (auto& c : cases) {
    // A new instance for each case, which is why the script fetches Instance again here and does
    // not use A.
    AdTapTap::ResetForTests();
    Config(c.text);
    LogCapture cap;
    std::string err = ErrorOf("Korvane.SDK.AdTapTap.Instance:Init()");
    // An empty error text means that the call returned normally.
    EXPECT_EQ(!err.empty(), c.raises) << c.text.value_or("(missing)") << ": " << err;
    EXPECT_EQ(AdLines(cap), c.lines) << c.text.value_or("(missing)");
    EXPECT_FALSE(cap.Contains("\"k\"")) << err;
  }
  // The recorded calls are not cleared between the cases, so this one check covers the whole
  // table.
  EXPECT_TRUE(lib->Calls().empty());
  // Each Ready tries again and logs again.
  LogCapture cap;
  // The last case's configuration is still loaded, so each of the two calls gives the same pair of
  // lines.
  Run("local a = Korvane.SDK.AdTapTap.Instance a:Ready() a:Ready()");
  EXPECT_EQ(AdLines(cap), (std::vector<std::string>{"W SDK 未初始化，尝试重新初始化", invalid,
                                                    "W SDK 未初始化，尝试重新初始化", invalid}));
}

TEST_F(AdServiceTest, StartUpRequestsAreNotMergedAndAFailedStartWaitsForTheNextReady) {
  Config(kAdConfig);
  java::AdCallPlan failed = Fail("init_failed", "bad key mk-secret-7f3a9c");
  // Each initialization uses up one plan, so two are queued for the two requests.
  lib->PlanNextInit(failed);
  lib->PlanNextInit(failed);
  LogCapture cap;
  // Both calls run in one script chunk with no frame between them. The second finds the runtime
  // still not started and sends its own request.
  Run("A:Ready() A:Ready()");
  EXPECT_EQ(CallsOf("initializeAsyncWithTimeouts"), 2);
  StepUntil([&] { return cap.Count("初始化失败") == 2; });
  // The library's message contains the media key, and the service's line must show *** in its
  // place.
  EXPECT_EQ(cap.Texts(LogLevel::Error),
            std::vector<std::string>(
                2, "[AdTapTap] 初始化失败: TalvorenError(Code=init_failed, Message=bad key ***, Adapter=, Network=)"));
  // Unlike a failed load, a failed start is not repeated on its own, so further frames must leave
  // the count at 2.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(CallsOf("initializeAsyncWithTimeouts"), 2);
  EXPECT_FALSE(Service()->isInitialized());
  // The next Ready starts again; with success the first ad follows unasked.
  Run("A:Ready()");
  StepUntil([&] { return Got() == "onLoaded"; });
  EXPECT_EQ(Got(), "onLoaded");
  EXPECT_EQ(CallsOf("initializeAsyncWithTimeouts"), 3);
}

TEST_F(AdServiceTest, LoadIsSilentBeforeStartAndSkippedWhileLoading) {
  Config(kAdConfig);
  LogCapture cap;
  Run("A:Load()");
  // Looks at the whole log and not just the service's lines, so complete silence is required.
  EXPECT_TRUE(cap.Texts().empty());
  Service()->Init();
  java::AdCallPlan never;
  // Without an answer the request stays open, which holds the service in its loading state for the
  // calls below.
  never.answers = {};
  lib->PlanNextLoad(never);
  StepUntil([&] { return Service()->isLoading(); });
  cap.Clear();
  Run("A:Load() A:Load()");
  // Both calls are turned away with a line each, and the library still has the one request.
  EXPECT_EQ(AdLines(cap), std::vector<std::string>(2, "I 正在加载中，跳过此次调用"));
  EXPECT_EQ(CallsOf("loadRewardVideoAd"), 1);
}

TEST_F(AdServiceTest, AnInvalidSlotWarnsAtEveryLoadAndNeverRetries) {
  // The slot is left out, zero and negative in turn. The text is spliced in just before the
  // closing brace.
  for (const char* slot : {"", R"(,"slotId":0)", R"(,"slotId":-2)"}) {
    AdTapTap::ResetForTests();
    // A still refers to the instance from before the reset, so the script fetches the new one and
    // attaches the recorder to it.
    Run("A = Korvane.SDK.AdTapTap.Instance got = {} A:SetEvents(rec)");
    Config(std::string(R"({"mediaId":1,"mediaName":"n","mediaKey":"k")") + slot + "}");
    LogCapture cap;
    Service()->Init();
    StepUntil([] { return Service()->isInitialized(); });
    Run("A:Load()");
    for (int i = 0; i < 320; ++i) Step();  // past a retry period
    // One warning comes from the load that follows the start and one from the script's call. A
    // third after 320 frames would mean that a retry had been queued.
    EXPECT_EQ(cap.Texts(LogLevel::Warning),
              std::vector<std::string>(2, "[AdTapTap] slotId 配置无效，跳过加载"))
        << slot;
    EXPECT_EQ(Got(), "");
    EXPECT_FALSE(Eval<bool>("A:Ready()"));
  }
  EXPECT_EQ(CallsOf("loadRewardVideoAd"), 0);
}

TEST_F(AdServiceTest, FailuresAreReportedOncePerRetryPeriodAndRetriedAfterThirtySeconds) {
  Config(kAdConfig);
  // The three failures go to the load after the start, the script's own load and the first retry.
  // The fourth load has no plan and succeeds.
  for (int i = 0; i < 3; ++i) lib->PlanNextLoad(Fail());
  LogCapture cap;
  Service()->Init();
  StepUntil([&] { return !Got().empty(); });
  const std::string failure = "onFailed=TalvorenError(Code=no_fill, Message=no ad, Adapter=, Network=)";
  EXPECT_EQ(Got(), failure);
  EXPECT_TRUE(Service()->pendingRetry());
  // A script's own load in the period fails again: logged, neither sent
  // nor queued a second time.
  Run("A:Load()");
  StepUntil([&] { return cap.Count("广告加载失败") == 2; });
  EXPECT_EQ(Got(), failure);
  // The retry was queued at the first failure, a few frames before the clock is read here, so the
  // measured wait comes out slightly short of 30 seconds. The tolerance of 0.25 covers that.
  const float failedAt = platform::engine::Time::time();
  // The default limit of 100 frames is raised so that the whole retry period fits.
  StepUntil([&] { return CallsOf("loadRewardVideoAd") == 3; }, 400);
  EXPECT_NEAR(platform::engine::Time::time() - failedAt, 30.0, 0.25);
  StepUntil([&] { return cap.Count("广告加载失败") == 3; });
  EXPECT_EQ(Got(), failure + " " + failure);  // the retry's failure is sent again
  // The next retry succeeds and clears the marks.
  StepUntil([&] { return Got().find("onLoaded") != std::string::npos; }, 400);
  // One load after the start, one from the script and two retries make four.
  EXPECT_EQ(CallsOf("loadRewardVideoAd"), 4);
  EXPECT_FALSE(Service()->pendingRetry());
  // Three failures were logged although only two reached the script.
  EXPECT_EQ(cap.Count("[AdTapTap] 广告加载失败: TalvorenError(Code=no_fill, Message=no ad"), 3u);
}

TEST_F(AdServiceTest, ARetryQueuedBeforeASuccessfulLoadDoesNothing) {
  Config(kAdConfig);
  lib->PlanNextLoad(Fail());
  Service()->Init();
  StepUntil([&] { return Service()->pendingRetry(); });
  Run("A:Load()");  // succeeds within the period
  StepUntil([&] { return Service()->heldAd() != nullptr; });
  auto held = Service()->heldAd();
  // Runs past the moment when the queued retry comes due. A third load, or another held ad, would
  // show that it still acted.
  for (int i = 0; i < 320; ++i) Step();
  EXPECT_EQ(CallsOf("loadRewardVideoAd"), 2);
  EXPECT_EQ(Service()->heldAd(), held);
  EXPECT_EQ(lib->Ads().back().state, java::AdLibrary::AdState::Loaded);
  EXPECT_EQ(Got(), "onFailed=TalvorenError(Code=no_fill, Message=no ad, Adapter=, Network=) onLoaded");
}

TEST_F(AdServiceTest, ALoadThatReplacesTheHeldAdDestroysIt) {
  Started();
  auto first = Service()->heldAd();
  Run("A:Load()");
  // The first ad stays held while the new one loads, and is given up only when its replacement
  // arrives.
  StepUntil([&] { return Service()->heldAd() != first; });
  EXPECT_NE(Service()->heldAd(), first);
  EXPECT_EQ(lib->Ads().size(), 1u);
  // Exactly one destroy, so the old ad neither lingers in the library nor is destroyed twice.
  EXPECT_EQ(CallsOf("destroyAd"), 1);
  EXPECT_EQ(med::Internal::RegisteredAdCount(), 1u);
}

TEST_F(AdServiceTest, RewardPayloadsAreJsonAndOnlyVerifiedRewardsAreSent) {
  struct Case {
    java::AdEventPlan reward;
    std::string sent;  // empty: none
    std::string line;
  } cases[] = {
      {Reward(true, "gold", 10), R"({"rewardVerify":true,"rewardName":"gold","rewardAmount":10})",
       "奖励回调: verified=True, name=gold, amount=10, code=3"},
      {Reward(true, "say \"hi\"\\\n\x01", -7),
       R"({"rewardVerify":true,"rewardName":"say \"hi\"\\\n\u0001","rewardAmount":-7})", ""},
      {Reward(true, "", 0), R"({"rewardVerify":true,"rewardName":"","rewardAmount":0})", ""},
      {Reward(true, "金币", 2147483647), R"({"rewardVerify":true,"rewardName":"金币","rewardAmount":2147483647})", ""},
      {Reward(false, "gold", 10), "", "奖励回调: verified=False, name=gold, amount=10, code=3"},
  };
  Started();
  for (auto& c : cases) {
    // From the second case on, this waits for the ad that the previous close started to load.
    // Clearing afterwards drops its onLoaded from the comparison.
    StepUntil([&] { return Eval<bool>("A:Ready()"); });
    ClearGot();
    lib->PlanNextShow(Events({c.reward, Event("close")}));
    LogCapture cap;
    Run("A:Show()");
    // The condition is checked after each frame, so the record is read at the close and before the
    // next ad reports onLoaded.
    StepUntil([&] { return Got().find("onClosed") != std::string::npos; });
    EXPECT_EQ(Got(), c.sent.empty() ? "onClosed" : "onReward=" + c.sent + " onClosed");
    // An empty line in the table means that the log is not checked for that case.
    if (!c.line.empty()) {
      EXPECT_TRUE(cap.Contains("[AdTapTap] " + c.line)) << c.line;
    }
  }
}

TEST_F(AdServiceTest, ARefusedShowDestroysTheAdAndLoadsAnotherWithoutAnEvent) {
  Started();
  ClearGot();
  java::AdShowPlan refuse;
  refuse.accept = false;
  lib->PlanNextShow(refuse);
  LogCapture cap;
  Run("A:Show()");
  // No frame has been stepped since the call, so destroying the refused ad and asking for another
  // both happen inside Show.
  EXPECT_EQ(AdLines(cap), (std::vector<std::string>{"W 广告展示失败，重新加载", "I 广告加载中, slotId=1001"}));
  EXPECT_EQ(Service()->heldAd(), nullptr);
  EXPECT_EQ(CallsOf("destroyAd"), 1);
  StepUntil([&] { return Service()->heldAd() != nullptr; });
  // The script hears about the new ad only, and gets neither a failure nor a close for the refused
  // one.
  EXPECT_EQ(Got(), "onLoaded");
}

TEST_F(AdServiceTest, AStaleAdIsDestroyedAndReloadedByReady) {
  Started();
  // The ad disappears behind the service's back, which still holds its handle. Ready has to ask
  // whether the ad is valid to notice this.
  java::JavaClass(java::kAdLibraryClass).CallStatic("destroyAd", lib->Ads().at(0).id);  // the library dropped it
  LogCapture cap;
  EXPECT_FALSE(Eval<bool>("A:Ready()"));
  // Dropping the ad and requesting the next one both happen within the one Ready call.
  EXPECT_EQ(AdLines(cap), (std::vector<std::string>{"I 广告已失效，重新加载", "I 广告加载中, slotId=1001"}));
  ClearGot();
  StepUntil([&] { return Service()->heldAd() != nullptr; });
  EXPECT_EQ(Got(), "onLoaded");
  EXPECT_TRUE(Eval<bool>("A:Ready()"));
}

TEST_F(AdServiceTest, ReadyAndShowDuringAShowKeepTheAdOnScreenAndItsReward) {
  Started();
  ClearGot();
  // The reward is held back until 0.5, so the calls below fall between the ad's appearance and its
  // reward.
  lib->PlanNextShow(Events({Event("show"), Reward(true, "gold", 10, 0.5), Event("close", 0.6)}));
  Run("A:Show()");
  StepUntil([&] { return Got() == "onShow"; });
  LogCapture cap;
  Run("r1 = A:Ready() A:Show() r2 = A:Ready()");
  EXPECT_FALSE(Eval<bool>("r1 or r2"));
  // The single line comes from Show. Both Ready calls answer false without logging.
  EXPECT_EQ(AdLines(cap), std::vector<std::string>{"W 广告未准备好"});
  // Destroying the ad here would lose the reward that is still to come.
  EXPECT_EQ(CallsOf("destroyAd"), 0);
  EXPECT_EQ(CallsOf("showAd"), 1);
  StepUntil([&] { return Got().find("onLoaded") != std::string::npos; });
  EXPECT_EQ(Got(), R"(onShow onReward={"rewardVerify":true,"rewardName":"gold","rewardAmount":10} onClosed onLoaded)");
  EXPECT_TRUE(Eval<bool>("A:Ready()"));
}

TEST_F(AdServiceTest, ALoadDuringAShowKeepsTheAdOnScreenUntilItCloses) {
  Started();
  lib->PlanNextShow(Events({Event("show"), Event("close", 0.5)}));
  Run("A:Show() A:Load()");
  // The second ad is loaded and held while the library still has the first one on screen, so it
  // counts two ads.
  StepUntil([&] { return lib->Ads().size() == 2 && CallsOf("loadRewardVideoAd") == 2 && Service()->heldAd() &&
                         Service()->heldAd()->IsLoaded(); });
  EXPECT_EQ(CallsOf("destroyAd"), 0);
  EXPECT_TRUE(Service()->isShowing());
  // A loaded ad is at hand, yet Ready stays false as long as the other one is showing.
  EXPECT_FALSE(Eval<bool>("A:Ready()"));
  StepUntil([&] { return !Service()->isShowing() && !Service()->isLoading() && Service()->heldAd(); });
  // Closing destroyed the shown ad; its reload replaced the one loaded meanwhile.
  EXPECT_EQ(lib->Ads().size(), 1u);
  EXPECT_EQ(med::Internal::RegisteredAdCount(), 1u);
  EXPECT_TRUE(Eval<bool>("A:Ready()"));
}

TEST_F(AdServiceTest, WithoutACallbackEverythingIsLoggedAndAFailureStillCountsAsSent) {
  Config(kAdConfig);
  lib->PlanNextLoad(Fail());
  lib->PlanNextLoad(Fail());
  // With no callback attached, the first failure is logged and still marks the retry period as
  // reported.
  Run("A:SetEvents(nil)");
  LogCapture cap;
  Service()->Init();
  StepUntil([&] { return cap.Count("广告加载失败") == 1; });
  Run("A:SetEvents(rec) A:Load()");
  StepUntil([&] { return cap.Count("广告加载失败") == 2; });
  // The second failure falls in the same period, so the recorder attached in between hears nothing
  // of it.
  EXPECT_EQ(Got(), "");
}

TEST_F(AdServiceTest, AFailingCallbackStillLetsTheClosedAdGoAndTheNextLoadStart) {
  Started();
  // Raises an error in the middle of the close handling, before the next ad has arrived.
  Run(R"(A:SetEvents(function(name) if name == "onClosed" then error("boom") end end))");
  lib->PlanNextShow(Events({Event("close")}));
  LogCapture cap;
  Run("A:Show()");
  StepUntil([&] { return Service()->heldAd() && Service()->heldAd()->IsLoaded() && !Service()->isShowing(); });
  EXPECT_TRUE(cap.Contains("boom"));
  // The error is logged, and the closed ad is still destroyed once and replaced.
  EXPECT_EQ(CallsOf("destroyAd"), 1);
  EXPECT_EQ(lib->Ads().size(), 1u);
  EXPECT_TRUE(Eval<bool>("A:Ready()"));
}

TEST_F(AdServiceTest, InitOffTheMainThreadRunsAtTheNextDrainAndInstanceIsOne) {
  Config(kAdConfig);
  // Sized in advance so that each thread writes to its own element and no lock is needed.
  std::vector<std::shared_ptr<AdTapTap>> seen(8);
  std::vector<std::thread> threads;
  // Without an existing instance, the threads compete to create the first one.
  AdTapTap::ResetForTests();
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&seen, i] {
      seen[i] = AdTapTap::Instance();
      // Just one thread asks for the start, so the library must see exactly one request.
      if (i == 0) seen[i]->Init();
    });
  for (auto& t : threads) t.join();
  for (auto& s : seen) EXPECT_EQ(s, seen[0]);
  // The request waits for the main thread, and no frame has run since it was made.
  EXPECT_TRUE(lib->Calls().empty());
  Step();
  EXPECT_EQ(CallsOf("initializeAsyncWithTimeouts"), 1);
  StepUntil([] { return AdTapTap::Instance()->heldAd() != nullptr; });
  EXPECT_TRUE(AdTapTap::Instance()->heldAd());
}

TEST_F(AdServiceTest, AMalformedConfigurationReachedFromAnotherThreadIsLogged) {
  Config("{nope");
  LogCapture cap;
  // Joined before the frame, so the request is certain to be waiting when Step runs it. By then no
  // caller is left to receive the error that a script would get, so it must end up in the log.
  std::thread([] { AdTapTap::Instance()->Init(); }).join();
  Step();
  ASSERT_EQ(cap.Texts(LogLevel::Error).size(), 1u);
  // Only the beginning is compared, which leaves the parser's own details free to differ.
  EXPECT_EQ(cap.Texts(LogLevel::Error)[0].rfind("[AdTapTap] Init 异常: json/sdk/AdTapTap.json: not JSON", 0), 0u);
}

TEST_F(AdServiceTest, AThousandShowCloseCyclesEndWithOneHeldAdAndNothingElseLeft) {
  Started();
  // Counts the events instead of recording them, so that the script's table does not grow over the
  // thousand cycles.
  Run(R"(closed, rewards = 0, 0
    A:SetEvents(function(name) if name == "onClosed" then closed = closed + 1 elseif name == "onReward" then
      rewards = rewards + 1 end end))");
  lib->ClearCalls();
  // The live Java objects with one ad held, taken as the baseline that the end state must match
  // exactly.
  const auto holdingOne = java::JavaRegistry::Live();
  // This also holds before a show has begun, so the loop first waits for the show to start.
  auto cycleDone = [] {
    auto s = Service();
    return !s->isShowing() && !s->isLoading() && s->heldAd() && s->heldAd()->IsLoaded();
  };
  for (int cycle = 1; cycle <= 1000; ++cycle) {
    lib->PlanNextShow(Events({Event("show"), Reward(true, "gold", 10), Event("close")}));
    ASSERT_TRUE(Eval<bool>("A:Ready()")) << "cycle " << cycle;
    Run("A:Show()");
    // The small limit lets the loop move on if the show has already begun and ended between two
    // checks.
    StepUntil([&] { return Service()->isShowing(); }, 5);
    StepUntil(cycleDone, 50);
    lib->ClearCalls();  // the stand-in's own record of calls and their arguments
  }
  EXPECT_EQ(Eval<int>("closed"), 1000);
  EXPECT_EQ(Eval<int>("rewards"), 1000);
  EXPECT_TRUE(Eval<bool>("A:Ready()"));
  ASSERT_EQ(lib->Ads().size(), 1u);
  EXPECT_EQ(lib->Ads()[0].state, java::AdLibrary::AdState::Loaded);
  EXPECT_EQ(med::Internal::RegisteredAdCount(), 1u);  // the held ad's entry only
  // No load may still wait for an answer, and no action for the main thread.
  EXPECT_EQ(bridge->PendingLoadCount(), 0u);
  EXPECT_EQ(java::JavaRegistry::Live(), holdingOne);
  EXPECT_EQ(med::Internal::PendingActionCount(), 0u);
}

}  // namespace
