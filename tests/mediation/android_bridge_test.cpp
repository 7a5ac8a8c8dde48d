// The Android bridge and its listeners over the simulated ad library: the
// start's arguments, each load answered once on the main thread whatever the
// library's timing, and the failures the bridge makes itself.
#include "mediation/android/android_talvoren_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mediation/android_fixture.h"

namespace {

using namespace mediation_test;

// The fixture turns each load's outcome into text, so a test plans the library's behaviour, calls
// Load, steps the player until an answer arrives and compares strings. A plan is taken by the next
// matching library call, so it must be queued before the call it is meant for.
class AndroidBridgeTest : public AndroidFixture {
 protected:
  // What one load delivered, each entry tagged with whether it ran on the
  // main thread.
  struct Answers {
    std::vector<std::string> got;
    bool allOnMain = true;
  };
  // Both callbacks hold a reference to the Answers, so it must outlive every answer that can still
  // arrive. Passing nullptr as the request is how a test reaches the bridge's own refusal.
  void Load(Answers& a, TalvorenAdRequestPtr request = Request()) {
    bridge->LoadRewardVideoAd(
        std::move(request),
        [&a](TalvorenPlatformAdHandlePtr h) {
          // The flag is only ever and-ed, so one answer off the main thread keeps it false
          // whatever follows.
          a.allOnMain = a.allOnMain && TalvorenSdk::IsOstrelThread();
          a.got.push_back("ok:" + h->DebugId());
        },
        [&a](TalvorenErrorPtr e) {
          a.allOnMain = a.allOnMain && TalvorenSdk::IsOstrelThread();
          a.got.push_back("fail:" + e->Code() + ":" + e->Message());
        });
  }
};

// The media id goes over as the text "42", and texts left unset arrive as "" just like the one set
// to "". The 5000 and 35000 are not set here: they come from the defaults of the options record.
TEST_F(AndroidBridgeTest, StartSendsTheFifteenArgumentsInOrderWithoutNullTexts) {
  auto o = std::make_shared<TalvorenPlatformInitOptions>();
  o->MediaId = 42;
  o->Channel = "ch";
  o->EnableLog = true;
  o->MediaKey = "secret-key";
  o->DataJson = "";
  o->CustomConfigJson = "{\"a\":1}";
  o->ShakeEnabled = true;
  o->BiddingTimeoutMs = 7;
  std::vector<std::string> got;
  bridge->Initialize(
      o, [&](TalvorenInitResultPtr r) { got.push_back(*r->Message() + (TalvorenSdk::IsOstrelThread() ? "@main" : "")); },
      [&](TalvorenErrorPtr e) { got.push_back(e->Code()); });
  auto calls = lib->Calls();
  ASSERT_EQ(calls.size(), 1u);
  const auto& a = calls[0].args;
  ASSERT_EQ(a.size(), 15u);
  std::vector<jv::Value> want = {"42",  "ch",          "", true, "", "secret-key", "", "{\"a\":1}",
                                 true,  int32_t(5000), int32_t(35000), int32_t(7), int32_t(0), int32_t(0)};
  // The list covers the first fourteen arguments. The fifteenth is the listener proxy, which has
  // no value to compare with, so only its kind is checked.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(a[i], want[i]) << "argument " << i + 1;
  EXPECT_EQ(a[14].kind(), jv::Value::Kind::Proxy);
  StepUntil([&] { return !got.empty(); });
  EXPECT_EQ(got, std::vector<std::string>{"android_bridge@main"});
}

// Null options and a throwing library are answered before Initialize returns, so those checks take
// no frame. A refusal by the library comes through its listener and needs the player stepped.
TEST_F(AndroidBridgeTest, StartFailures) {
  std::vector<std::string> got;
  auto onFailure = [&](TalvorenErrorPtr e) { got.push_back(e->Code() + ":" + e->Message()); };
  bridge->Initialize(nullptr, nullptr, onFailure);
  EXPECT_EQ(got, std::vector<std::string>{"android_invalid_options:Initialization options cannot be null"});
  EXPECT_TRUE(lib->Calls().empty());

  got.clear();
  // A refusal with neither code nor message gets the code android_init_failed and an empty
  // message, hence the text ending in a colon.
  lib->PlanNextInit(jv::AdCallPlan{{jv::AdAnswer{false, std::nullopt, std::nullopt}}, std::nullopt, std::nullopt});
  bridge->Initialize(std::make_shared<TalvorenPlatformInitOptions>(), nullptr, onFailure);
  StepUntil([&] { return !got.empty(); });
  EXPECT_EQ(got, std::vector<std::string>{"android_init_failed:"});

  got.clear();
  eng::LogCapture cap;
  // No answer is planned, only the throw, so the single failure must come from the bridge catching
  // it. The same text also has to be logged as an exception.
  lib->PlanNextInit(jv::AdCallPlan{{}, std::string("java.lang.IllegalStateException: no context"), std::nullopt});
  bridge->Initialize(std::make_shared<TalvorenPlatformInitOptions>(), nullptr, onFailure);
  EXPECT_EQ(got, std::vector<std::string>{"android_exception:java.lang.IllegalStateException: no context"});
  EXPECT_EQ(cap.Texts(eng::LogLevel::Exception),
            std::vector<std::string>{"java.lang.IllegalStateException: no context"});
}

TEST_F(AndroidBridgeTest, MissingClassIsReportedAndLookedUpAgainLater) {
  // Clearing drops the ad library class too. Only the JSON class is put back, so the missing
  // library is the one thing that can fail.
  jv::JavaRegistry::Clear();
  jv::RegisterJsonObject();
  eng::LogCapture cap;
  std::vector<std::string> got;
  bridge->Initialize(std::make_shared<TalvorenPlatformInitOptions>(), nullptr,
                     [&](TalvorenErrorPtr e) { got.push_back(e->Code()); });
  EXPECT_EQ(got, std::vector<std::string>{"android_exception"});
  EXPECT_EQ(bridge->GetSdkVersion(), "android-error");
  // The same bridge object now finds the class, which shows that a failed lookup is not
  // remembered. Storing the new library in the fixture's pointer lets TearDown close it.
  lib = jv::RegisterAdLibrary();
  EXPECT_EQ(bridge->GetSdkVersion(), "1.0.0");
}

TEST_F(AndroidBridgeTest, EachLoadIsAnsweredOnceOnTheMainThread) {
  using jv::AdAnswer;
  using jv::AdCallPlan;
  // The last value decides whether the answer comes inside the library call, before the bridge has
  // the returned id, or afterwards.
  const AdAnswer ok{}, okInside{true, {}, {}, 0, true}, errEmpty{false, "", "", 0, false},
      errInside{false, "no_fill", "nothing", 0, true};
  // A plan holds the answers, the text of a throw and the returned id. Leaving the id as {} gives
  // one of the library's own, starting with "ad-", while an empty optional or "" means that no
  // usable id comes back. An error given inside the call wins over the missing id, but a success
  // cannot be delivered without an id and turns into invalid_handle.
  struct Case {
    const char* name;
    AdCallPlan plan;
    std::string want;  // "ok" or the failure
  } cases[] = {
      {"later", {{ok}, {}, {}}, "ok"},
      {"inside the call", {{okInside}, {}, {}}, "ok"},
      {"twice", {{ok, errEmpty}, {}, {}}, "ok"},
      {"twice inside", {{okInside, errInside}, {}, {}}, "ok"},
      {"empty code", {{errEmpty}, {}, {}}, "fail:android_error:"},
      {"error inside, then no id", {{errInside}, {}, std::optional<std::string>()}, "fail:no_fill:nothing"},
      {"success inside, then no id", {{okInside}, {}, std::optional<std::string>("")},
       "fail:invalid_handle:Bridge returned null handle"},
      {"no id", {{}, {}, std::optional<std::string>()}, "fail:invalid_handle:Bridge returned null handle"},
      {"throws", {{}, std::string("java.lang.RuntimeException: boom"), {}},
       "fail:android_exception:java.lang.RuntimeException: boom"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    lib->PlanNextLoad(c.plan);
    Answers a;
    Load(a);
    // StepUntil gives up quietly after its frame limit, so a load that is never answered shows up
    // in the size check below. That check is an ASSERT because got[0] is read after it.
    StepUntil([&] { return !a.got.empty(); });
    player.Step(3);  // a second answer would show now
    ASSERT_EQ(a.got.size(), 1u);
    if (c.want == "ok")
      EXPECT_EQ(a.got[0].rfind("ok:ad-", 0), 0u) << a.got[0];
    else
      EXPECT_EQ(a.got[0], c.want);
    EXPECT_TRUE(a.allOnMain);
    // The entry must also be gone for loads that threw or got no id, not just for those the
    // library answered.
    EXPECT_EQ(bridge->PendingLoadCount(), 0u);
  }
}

TEST_F(AndroidBridgeTest, PendingLoadIsRecordedUntilItsAnswerAndTheHandleCarriesTheId) {
  // The delay of 0.5 keeps the load unanswered when Load returns, so the count of 1 can be seen
  // before any frame runs.
  lib->PlanNextLoad(jv::AdCallPlan{{jv::AdAnswer{true, {}, {}, 0.5, false}}, {}, std::optional<std::string>("id-7")});
  Answers a;
  Load(a);
  EXPECT_EQ(bridge->PendingLoadCount(), 1u);
  StepUntil([&] { return !a.got.empty(); });
  EXPECT_EQ(a.got, std::vector<std::string>{"ok:id-7"});
  EXPECT_EQ(bridge->PendingLoadCount(), 0u);
  auto request = lib->Ads().at(0).request;
  // 1001 is the default of Request(). Finding it without quotes shows that the id went over as a
  // JSON number.
  EXPECT_NE(request.find("\"space_id\":1001"), std::string::npos) << request;
}

// Both refusals are made before the calls return, so no frame is stepped, and the shared list also
// checks their order.
TEST_F(AndroidBridgeTest, LoadWithoutRequestOrOfAnUnsupportedTypeNeverReachesTheLibrary) {
  Answers a;
  Load(a, nullptr);
  bridge->LoadAdInternal(TalvorenAdType::ExpressFeed, Request(), nullptr,
                         [&](TalvorenErrorPtr e) { a.got.push_back(e->Code() + ":" + e->Message()); });
  EXPECT_EQ(a.got, (std::vector<std::string>{"fail:invalid_request:Request cannot be null",
                                             "unsupported_type:Unsupported ad type: ExpressFeed"}));
  EXPECT_TRUE(lib->Calls().empty());
}

TEST_F(AndroidBridgeTest, DestroyingAPendingLoadDropsItsEntryAndALaterEntryIsNotErasedByTheOldListener) {
  // Two loads given the same id: the old listener's answer leaves the new entry.
  lib->PlanNextLoad(jv::AdCallPlan{{jv::AdAnswer{true, {}, {}, 0.3, false}}, {}, std::optional<std::string>("same")});
  // With no answer planned, this load stays pending until it is destroyed.
  lib->PlanNextLoad(jv::AdCallPlan{{}, {}, std::optional<std::string>("same")});
  Answers first, second;
  Load(first);
  Load(second);
  // Entries are keyed by id, so the second load replaced the first one's entry instead of adding
  // another.
  EXPECT_EQ(bridge->PendingLoadCount(), 1u);
  StepUntil([&] { return !first.got.empty(); });
  EXPECT_EQ(first.got, std::vector<std::string>{"ok:same"});
  EXPECT_EQ(bridge->PendingLoadCount(), 1u);  // the second load's entry stays
  // A new handle with the same text is enough, because the entry is found by its id and not by the
  // handle object.
  bridge->DestroyAd(Internal::MakeHandle(std::string("same")));
  EXPECT_EQ(bridge->PendingLoadCount(), 0u);
}

TEST_F(AndroidBridgeTest, ShowDestroyValidityAndVersion) {
  lib->PlanNextLoad(jv::AdCallPlan{{jv::AdAnswer{}}, {}, std::optional<std::string>("ad-x")});
  Answers a;
  Load(a);
  StepUntil([&] { return !a.got.empty(); });
  auto h = Internal::MakeHandle(std::string("ad-x"));
  EXPECT_TRUE(bridge->IsAdValid(h));
  // A handle with an empty id counts as invalid, the same as no handle.
  EXPECT_FALSE(bridge->IsAdValid(Internal::MakeHandle(std::string(""))));
  EXPECT_FALSE(bridge->IsAdValid(nullptr));
  lib->PlanNextShow(jv::AdShowPlan{std::nullopt, {}, std::nullopt});
  EXPECT_TRUE(bridge->ShowRewardVideoAd(h));
  auto calls = lib->Calls();
  EXPECT_TRUE(calls.back().args[1].IsNone());  // no options, no JSON object
  TalvorenAdShowOptions options(TalvorenBannerAlignment::Bottom, 12);
  // The planned false comes back as the result of the show, whereas the show above, with no result
  // planned, reported true.
  lib->PlanNextShow(jv::AdShowPlan{false, {}, std::nullopt});
  EXPECT_FALSE(bridge->ShowAdInternal(h, &options));
  EXPECT_EQ(lib->Calls().back().args[1].AsObject().Call<std::string>("toString"),
            "{\"banner_baseline\":1,\"banner_offset\":12}");

  // The capture starts after the refused show, so the three warnings belong to the three calls
  // below: null show, null destroy and throwing show. None of them lets an exception out.
  eng::LogCapture cap;
  EXPECT_FALSE(bridge->ShowRewardVideoAd(nullptr));
  bridge->DestroyAd(nullptr);
  lib->PlanNextShow(jv::AdShowPlan{std::nullopt, {}, std::string("java.lang.IllegalStateException: gone")});
  EXPECT_FALSE(bridge->ShowRewardVideoAd(h));
  auto warnings = cap.Texts(eng::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0].rfind("[Talvoren][Android] ShowAd failed: ", 0), 0u);
  EXPECT_EQ(warnings[1].rfind("[Talvoren][Android] DestroyAd failed: ", 0), 0u);
  EXPECT_EQ(warnings[2], "[Talvoren][Android] ShowAd failed: java.lang.IllegalStateException: gone");

  EXPECT_EQ(bridge->GetSdkVersion(), "1.0.0");
}

// Entries keep the order they were set in. The empty key and the valueless entry vanish without
// leaving a gap, so seven entries give five members.
TEST_F(AndroidBridgeTest, JsonObjectTakesEachValueByItsExactTypeAndSkipsEmptyKeysAndNones) {
  TalvorenBridgePayload p;
  p.Set("space_id", int64_t(5));
  p.Set("", int32_t(1));
  p.Set("none", std::monostate{});
  p.Set("f", 1.5f);
  p.Set("n", int32_t(3));
  p.Set("s", std::string("x"));
  p.Set("b", true);
  auto json = AndroidTalvorenBridge::BuildJsonObject(&p);
  ASSERT_FALSE(json.IsNull());
  EXPECT_EQ(json.Call<std::string>("toString"), "{\"space_id\":5,\"f\":1.5,\"n\":3,\"s\":\"x\",\"b\":true}");
  // TearDown expects no live Java reference, so this one is given back.
  json.Release();
  TalvorenBridgePayload empty;
  // An empty payload gives a null object, not "{}", so it looks the same to the library as no
  // payload.
  EXPECT_TRUE(AndroidTalvorenBridge::BuildJsonObject(&empty).IsNull());
  EXPECT_TRUE(AndroidTalvorenBridge::BuildJsonObject(nullptr).IsNull());
}

}  // namespace
