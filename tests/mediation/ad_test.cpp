// The ad loader, the ad objects and the routing of the library's event
// texts to them, over the Android bridge and the simulated library.
#include "mediation/talvoren_ad.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "tests/mediation/android_fixture.h"

namespace {

using namespace mediation_test;

jv::AdEventPlan Event(const char* name, double delay) {
  jv::AdEventPlan e;
  e.event = name;
  e.delay = delay;
  return e;
}
jv::AdEventPlan Reward(double delay) {
  auto e = Event("reward", delay);
  e.rewardAmount = 10;
  e.rewardName = "gem";
  e.message = "ok";
  return e;
}

class AdTest : public AndroidFixture {
 protected:
  void SetUp() override {
    AndroidFixture::SetUp();
    loader = Internal::NewAdNative(bridge);
  }
  void BeforeRelease() override { loader.reset(); }

  // An ad registered under `id` over the bridge, without the library.
  TalvorenRewardVideoAdPtr Ad(const std::string& id, int64_t spaceId = 1001) {
    auto ad = Internal::CreateRewardVideoAd(bridge, Internal::MakeHandle(id), spaceId);
    Internal::MarkLoaded(*ad);
    return ad;
  }
  // Records every event of the ad as text.
  void Watch(const TalvorenRewardVideoAdPtr& ad, std::vector<std::string>& log) {
    ad->Shown.Add([&log] { log.push_back("Shown"); });
    ad->Clicked.Add([&log] { log.push_back("Clicked"); });
    ad->RewardVerified.Add([&log](TalvorenRewardVerificationEventArgsPtr a) {
      log.push_back("Reward:" + std::string(a->IsVerified() ? "yes" : "no") + ":" +
                    std::to_string(a->RewardAmount()) + ":" + a->RewardName() + ":" + std::to_string(a->Code()) +
                    ":" + a->Message());
    });
    ad->Closed.Add([&log] { log.push_back("Closed"); });
  }

  std::shared_ptr<TalvorenAdNative> loader;
};

TEST_F(AdTest, LoadShowAndEventsEndToEndOnTheMainThread) {
  TalvorenRewardVideoAdPtr ad;
  loader->LoadRewardVideoAd(
      Request(), [&](TalvorenRewardVideoAdPtr a) { ad = a; }, [](TalvorenErrorPtr e) { FAIL() << e->ToString(); });
  StepUntil([&] { return ad != nullptr; });
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_TRUE(ad->IsValid());
  EXPECT_EQ(ad->SlotId(), "1001");
  EXPECT_EQ(Internal::RegisteredAdCount(), 1u);
  const std::string id = lib->Ads().at(0).id;
  int receivers = 0;
  for (auto& go : eng::Scene::AllRootObjects()) receivers += go->name() == kTalvorenEventReceiverName;
  EXPECT_EQ(receivers, 1);

  std::vector<std::string> log;
  bool allOnMain = true;
  Watch(ad, log);
  std::weak_ptr<TalvorenRewardVideoAd> weak = ad;
  ad->Shown.Add([&] { allOnMain = allOnMain && TalvorenSdk::IsOstrelThread(); });
  // The user's way: destroy the ad from inside its own Closed.
  ad->Closed.Add([weak] {
    if (auto a = weak.lock()) a->Destroy();
  });
  lib->PlanNextShow(jv::AdShowPlan{std::nullopt,
                                   {Event("show", 0), Event("click", 0.1), Reward(0.2), Event("close", 0.3)},
                                   std::nullopt});
  EXPECT_TRUE(ad->Show());
  EXPECT_FALSE(ad->IsLoaded());
  StepUntil([&] { return log.size() >= 4; });
  EXPECT_EQ(log, (std::vector<std::string>{"Shown", "Clicked", "Reward:yes:10:gem:0:ok", "Closed"}));
  EXPECT_TRUE(allOnMain);
  EXPECT_EQ(Internal::RegisteredAdCount(), 0u);
  EXPECT_EQ(bridge->PendingLoadCount(), 0u);
  EXPECT_TRUE(lib->Ads().empty());

  // After Destroy nothing arrives and nothing is logged.
  eng::LogCapture cap;
  Internal::RouteNativeEvent(R"({"handle":")" + id + R"(","eventName":"show"})");
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(cap.Texts().empty());
}

TEST_F(AdTest, ValidationFailuresAreAnsweredAtOnceAndNeverReachTheBridge) {
  std::vector<std::string> got;
  auto onFailure = [&](TalvorenErrorPtr e) { got.push_back(e->Code() + ":" + e->Message()); };
  loader->LoadRewardVideoAd(nullptr, nullptr, nullptr);
  loader->LoadRewardVideoAd(nullptr, nullptr, onFailure);
  auto zero = TalvorenAdRequest::Builder();
  Internal::Fields(zero).spaceId = 0;
  loader->LoadRewardVideoAd(Internal::MakeRequest(zero), nullptr, onFailure);
  Internal::Fields(zero).spaceId = -5;
  loader->LoadRewardVideoAd(Internal::MakeRequest(zero), nullptr, onFailure);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "invalid_request:TalvorenAdRequest cannot be null",
                     "invalid_space_id:TalvorenAdRequest.SpaceId must be greater than zero",
                     "invalid_space_id:TalvorenAdRequest.SpaceId must be greater than zero",
                 }));
  EXPECT_TRUE(lib->Calls().empty());

  // A failure of the library passes on unchanged and makes no ad.
  lib->PlanNextLoad(jv::AdCallPlan{{jv::AdAnswer{false, "no_fill", "none left"}}, {}, {}});
  loader->LoadRewardVideoAd(Request(), [](TalvorenRewardVideoAdPtr) { FAIL(); }, onFailure);
  StepUntil([&] { return got.size() == 4; });
  EXPECT_EQ(got.back(), "no_fill:none left");
  EXPECT_EQ(Internal::RegisteredAdCount(), 0u);
}

TEST_F(AdTest, ConstructionNamesTheMissingArgumentBridgeFirst) {
  auto handle = Internal::MakeHandle(std::string("c1"));
  struct Case {
    TalvorenPlatformBridgePtr bridge;
    TalvorenPlatformAdHandlePtr handle;
    const char* param;
  } cases[] = {{nullptr, handle, "bridge"}, {bridge, nullptr, "platformHandle"}, {nullptr, nullptr, "bridge"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.param);
    try {
      Internal::CreateRewardVideoAd(c.bridge, c.handle, 1);
      ADD_FAILURE() << "no error";
    } catch (const ArgumentNullError& e) {
      EXPECT_EQ(e.paramName(), c.param);
    }
  }
  EXPECT_EQ(Internal::RegisteredAdCount(), 0u);
  try {
    Internal::NewAdNative(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.paramName(), "bridge");
  }
  // The public factory binds to the runtime's one bridge, started or not.
  EXPECT_NE(TalvorenAdManager::CreateAdNative(), nullptr);
}

TEST_F(AdTest, LoadWithoutOnLoadedStillRegistersTheAd) {
  lib->PlanNextLoad(jv::AdCallPlan{{jv::AdAnswer{}}, {}, std::optional<std::string>("kept")});
  loader->LoadRewardVideoAd(Request(), nullptr, nullptr);
  StepUntil([&] { return Internal::RegisteredAdCount() == 1; });
  EXPECT_EQ(Internal::RegisteredAdCount(), 1u);
}

TEST_F(AdTest, ShowWarnsBeforeLoadSuccessAndARefusedShowKeepsTheAdLoaded) {
  auto ad = Ad("a1");
  lib->PlanNextShow(jv::AdShowPlan{false, {}, std::nullopt});
  EXPECT_FALSE(ad->Show());
  EXPECT_TRUE(ad->IsLoaded());
  lib->PlanNextShow(jv::AdShowPlan{true, {}, std::nullopt});
  EXPECT_TRUE(ad->Show());
  eng::LogCapture cap;
  lib->PlanNextShow(jv::AdShowPlan{true, {}, std::nullopt});
  ad->Show();
  auto noSlot = Ad("a2", 0);
  lib->PlanNextShow(jv::AdShowPlan{true, {}, std::nullopt});
  noSlot->Show();
  lib->PlanNextShow(jv::AdShowPlan{true, {}, std::nullopt});
  noSlot->Show();
  EXPECT_EQ(cap.Texts(eng::LogLevel::Warning),
            (std::vector<std::string>{"[Talvoren] Attempted to show ad before load success. Slot=1001",
                                      "[Talvoren] Attempted to show ad before load success. Slot="}));
  ad->Destroy();
  ad->Destroy();
  EXPECT_FALSE(ad->IsLoaded());
  size_t destroys = 0;
  for (auto& c : lib->Calls()) destroys += c.method == "destroyAd";
  EXPECT_EQ(destroys, 2u);
}

TEST_F(AdTest, RoutingByNameIdentityAndLiveness) {
  std::vector<std::string> log;
  auto first = Ad("same");
  auto second = Ad("same");  // takes the id's place
  Watch(first, log);
  std::vector<std::string> log2;
  Watch(second, log2);
  Internal::RouteNativeEvent(R"({"handle":"same","eventName":"show"})");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(log2, std::vector<std::string>{"Shown"});
  first->Destroy();  // not the registered one: the second keeps its entry
  Internal::RouteNativeEvent(R"({"handle":"same","eventName":"close"})");
  EXPECT_EQ(log2, (std::vector<std::string>{"Shown", "Closed"}));

  // Names are exact; "reward" without data raises nothing; a partial data
  // object keeps the defaults.
  eng::LogCapture cap;
  for (const char* text : {R"({"handle":"same","eventName":"Show"})", R"({"handle":"same","eventName":"CLOSE"})",
                           R"({"handle":"same","eventName":"reward"})", R"({"handle":"same","eventName":""})",
                           R"({"handle":"never","eventName":"show"})", R"({"eventName":"show"})", "null", ""})
    Internal::RouteNativeEvent(text);
  EXPECT_EQ(log2.size(), 2u);
  Internal::RouteNativeEvent(
      R"({"handle":"same","eventName":"reward","adType":"rewardVideo","extra":[1,{}],"data":{"rewardVerify":false,"rewardAmount":10,"rewardName":"x"}})");
  EXPECT_EQ(log2.back(), "Reward:no:10:x:0:");
  EXPECT_TRUE(cap.Texts().empty());

  // A released ad dies; its entry goes with the next event for it.
  std::weak_ptr<TalvorenRewardVideoAd> weak = second;
  second.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(Internal::RegisteredAdCount(), 1u);
  Internal::RouteNativeEvent(R"({"handle":"same","eventName":"show"})");
  EXPECT_EQ(Internal::RegisteredAdCount(), 0u);
}

TEST_F(AdTest, TheReceiverIsAnActiveObjectOfItsNameWhereverItSits) {
  struct Case {
    const char* name;
    bool nested, active, made;
  } cases[] = {{"active root", false, true, false},
               {"active child", true, true, false},
               {"inactive root, which no message reaches", false, false, true}};
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Internal::ResetRouterForTesting();
    auto holder = eng::GameObject::Create("holder");
    auto placed = eng::GameObject::Create(kTalvorenEventReceiverName);
    if (c.nested) placed->transform()->SetParent(holder->transform());
    placed->SetActive(c.active);
    auto ad = Ad("rcv" + std::to_string(n++));
    std::shared_ptr<eng::GameObject> made;
    for (auto& go : eng::Scene::AllRootObjects())
      if (go != placed && go->name() == kTalvorenEventReceiverName) made = go;
    EXPECT_EQ(made != nullptr, c.made);
    EXPECT_EQ(placed->components().size(), 1u);  // its transform alone: nothing was added
    ad->Destroy();
    for (auto& go : {holder, placed, made})
      if (go) eng::DestroyImmediate(go);
  }
}

TEST_F(AdTest, EventsFromAnotherThreadArriveOnTheMainThread) {
  auto ad = Ad("t1");
  std::vector<std::string> log;
  bool onMain = false;
  Watch(ad, log);
  ad->Clicked.Add([&] { onMain = TalvorenSdk::IsOstrelThread(); });
  std::thread([] { Internal::RouteNativeEvent(R"({"handle":"t1","eventName":"click"})"); }).join();
  EXPECT_TRUE(log.empty());
  player.Step();
  EXPECT_EQ(log, std::vector<std::string>{"Clicked"});
  EXPECT_TRUE(onMain);
}

TEST_F(AdTest, MalformedEventTextsAreDroppedWithOneWarning) {
  auto ad = Ad("m1");
  std::vector<std::string> log;
  Watch(ad, log);
  std::string deep = R"({"handle":"m1","eventName":"show","x":)" + std::string(100000, '[') +
                     std::string(100000, ']') + "}";
  std::string nul = std::string(R"({"handle":"m1","eventName":"show"})") + '\0' + "junk";
  std::string nulInside = std::string(R"({"handle":"m1)") + '\0' + R"(","eventName":"show"})";
  const std::string cases[] = {
      R"({"handle":1,"eventName":"show"})",
      R"({"handle":"m1","eventName":true})",
      R"({"handle":"m1","eventName":"show","adType":{}})",
      R"({"handle":"m1","eventName":"reward","data":"x"})",
      R"({"handle":"m1","eventName":"reward","data":{"rewardAmount":1.5}})",
      R"({"handle":"m1","eventName":"reward","data":{"rewardAmount":4294967296}})",
      R"({"handle":"m1","eventName":"reward","data":{"rewardAmount":2147483648}})",
      R"({"handle":"m1","eventName":"reward","data":{"code":1e3}})",
      R"({"handle":"m1","eventName":"reward","data":{"code":"1"}})",
      R"({"handle":"m1","eventName":"reward","data":{"rewardVerify":1}})",
      R"({"handle":"m1","eventName":"reward","data":{"rewardVerify":null}})",
      R"({"handle":"m1","eventName":"show")",
      R"(["m1","show"])",
      "not json",
      deep,
      nul,
      nulInside,
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    eng::LogCapture cap;
    Internal::RouteNativeEvent(text);
    auto w = cap.Texts(eng::LogLevel::Warning);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].rfind("[Talvoren] Failed to parse native ad event: ", 0), 0u);
    EXPECT_EQ(w[0].substr(w[0].size() - text.size() - 1), "\n" + text);
  }
  EXPECT_TRUE(log.empty());
  // An escaped NUL is a character of the id, not its end.
  eng::LogCapture cap;
  Internal::RouteNativeEvent(R"({"handle":"m1\u0000x","eventName":"show"})");
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(cap.Texts().empty());
}

// Reward records reuse freed blocks: one a handler keeps is never reused
// under it, however many come and go after it.
TEST_F(AdTest, RewardRecordsAHandlerKeepsStayIntact) {
  auto ad = Ad("r1");
  std::vector<TalvorenRewardVerificationEventArgsPtr> kept;
  ad->RewardVerified.Add([&](TalvorenRewardVerificationEventArgsPtr a) {
    if (a->RewardAmount() % 2 == 0) kept.push_back(a);
  });
  auto reward = [](int n) {
    return R"({"handle":"r1","eventName":"reward","data":{"rewardAmount":)" + std::to_string(n) +
           R"(,"rewardName":"name-)" + std::to_string(n) + R"(-long-enough-for-the-heap"}})";
  };
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 200; ++i) Internal::RouteNativeEvent(reward(i));
    ASSERT_EQ(kept.size(), 100u);
    for (int i = 0; i < 100; ++i) {
      EXPECT_EQ(kept[i]->RewardAmount(), 2 * i);
      EXPECT_EQ(kept[i]->RewardName(), "name-" + std::to_string(2 * i) + "-long-enough-for-the-heap");
    }
    kept.clear();
  }
}

}  // namespace
