// The simulated ad library: its Java contract, its answers on its own
// thread at the planned frames, the ad table and the event texts.
#include "platform/java/ad_library.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"
#include "platform/java/interop.h"
#include "platform/java/json_object.h"

namespace {

using namespace platform::java;
namespace eng = platform::engine;

// What reached a listener or the receiver object: "what@frame" plus where.
struct Trace {
  std::mutex lock;
  std::vector<std::string> events;
  std::vector<bool> onLibraryThread;
  void Add(const std::string& e, bool library) {
    std::lock_guard<std::mutex> g(lock);
    events.push_back(e + "@" + std::to_string(eng::Time::frameCount()));
    onLibraryThread.push_back(library);
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> g(lock);
    return events;
  }
};

class Receiver : public eng::Behaviour {
 public:
  Trace* trace = nullptr;
  void Awake() override {
    RegisterMessage(kAdEventMethod, [this](const std::string& text) { trace->Add(text, false); });
  }
};

class AdLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    JavaRegistry::Clear();
    Interop::SetEnabled(true);
    RegisterJsonObject();
    lib = RegisterAdLibrary();
    bridge = JavaClass(kAdLibraryClass);
  }
  void TearDown() override {
    player.DestroyScene();
    lib.reset();
    JavaRegistry::Clear();
    Interop::FollowPlatform();
  }

  std::shared_ptr<JavaProxy> Listener(const std::string& name) {
    auto p = std::make_shared<JavaProxy>(kAdLoadListener);
    p->On("onSuccess", [this, name](const Args&) {
      trace.Add(name + ":success", lib->thread().IsCurrent());
      return Value();
    });
    p->On("onError", [this, name](const Args& a) {
      trace.Add(name + ":error(" + a[0].ToString() + "," + a[1].ToString() + ")", lib->thread().IsCurrent());
      return Value();
    });
    return p;
  }
  std::string Load(const std::string& name) {
    JavaObject req(kJsonObjectClass);
    req.Call("put", "space_id", int64_t(1001));
    return bridge.CallStatic<std::optional<std::string>>("loadRewardVideoAd", req, Listener(name)).value_or("<null>");
  }
  void AddReceiver() {
    auto go = eng::GameObject::Create(kAdEventReceiver);
    auto r = eng::MakeObject<Receiver>();
    r->trace = &trace;
    go->AddComponent(r);
  }

  eng::Player player{eng::PlayerSettings{10, false, 1}};  // 0.1 s frames
  std::shared_ptr<AdLibrary> lib;
  JavaClass bridge;
  Trace trace;
};

std::string Refusal(const JavaClass& c, const std::string& method, Args args) {
  try {
    c.CallStaticRaw(method, std::move(args));
  } catch (const JavaException& e) {
    return e.what();
  }
  return "no exception";
}

TEST_F(AdLibraryTest, WrongCallsRaiseTheJavaExceptionThatNamesThem) {
  const std::string cls = kAdLibraryClass;
  auto wrongProxy = std::make_shared<JavaProxy>("com.example.Other");
  JavaObject json(kJsonObjectClass);
  Args init(15);
  for (int i : {0, 1, 2, 4, 5, 6, 7}) init[i] = "";
  init[3] = true;
  init[8] = false;
  for (int i = 9; i < 14; ++i) init[i] = int32_t(0);
  Args initLong = init;
  initLong[9] = int64_t(0);
  struct Case {
    std::string method;
    Args args;
    std::string message;
  } cases[] = {
      {"showAd",
       {int32_t(3), Value()},
       "java.lang.NoSuchMethodError: " + cls + ".showAd(String, org.json.JSONObject) cannot take (int, null)"},
      {"destroyAd", {}, "java.lang.NoSuchMethodError: " + cls + ".destroyAd(String) cannot take ()"},
      {"isAdValid",
       {"a", "b"},
       "java.lang.NoSuchMethodError: " + cls + ".isAdValid(String) cannot take (String, String)"},
      {"loadRewardVideoAd",
       {json, wrongProxy},
       "java.lang.NoSuchMethodError: " + cls + ".loadRewardVideoAd(org.json.JSONObject, " + kAdLoadListener +
           ") cannot take (org.json.JSONObject, com.example.Other)"},
      {"loadSplashAd",
       {"{}", Value()},
       "java.lang.NoSuchMethodError: " + cls + ".loadSplashAd(org.json.JSONObject, " + kAdLoadListener +
           ") cannot take (String, null)"},
      {"getSdkVersion", {true}, "java.lang.NoSuchMethodError: " + cls + ".getSdkVersion() cannot take (boolean)"},
      {"initializeAsyncWithTimeouts", initLong,
       "java.lang.NoSuchMethodError: " + cls +
           ".initializeAsyncWithTimeouts(String, String, String, boolean, String, String, String, String, boolean, "
           "int, int, int, int, int, " +
           kAdLoadListener +
           ") cannot take (String, String, String, boolean, String, String, String, String, boolean, long, int, "
           "int, int, int, null)"},
      {"loadNativeAd",
       {json, Value()},
       "java.lang.NoSuchMethodError: no static method " + cls + ".loadNativeAd taking 2 argument(s)"},
  };
  for (auto& c : cases) EXPECT_EQ(Refusal(bridge, c.method, c.args), c.message) << c.method;
  EXPECT_TRUE(lib->Calls().empty());  // refused calls do nothing
  EXPECT_EQ(Refusal(bridge, "initializeAsyncWithTimeouts", init), "no exception");
}

TEST_F(AdLibraryTest, WithoutAPlanEverythingSucceedsNextFrameOnTheLibrarysThread) {
  AddReceiver();
  EXPECT_EQ(bridge.CallStatic<std::optional<std::string>>("getSdkVersion"), "1.0.0");
  std::string a = Load("a"), b = Load("b");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind("ad-", 0), 0u);
  EXPECT_FALSE(bridge.CallStatic<bool>("isAdValid", a));  // still loading
  ASSERT_EQ(lib->Ads().size(), 2u);
  EXPECT_EQ(lib->Ads()[0].request, R"({"space_id":1001})");
  player.Step();
  EXPECT_EQ(trace.Events(), (std::vector<std::string>{"a:success@1", "b:success@1"}));
  EXPECT_EQ(trace.onLibraryThread, (std::vector<bool>{true, true}));
  EXPECT_TRUE(bridge.CallStatic<bool>("isAdValid", a));

  EXPECT_TRUE(bridge.CallStatic<bool>("showAd", a, Value()));
  EXPECT_FALSE(bridge.CallStatic<bool>("showAd", a, Value()));  // already shown
  EXPECT_FALSE(bridge.CallStatic<bool>("isAdValid", a));
  EXPECT_FALSE(bridge.CallStatic<bool>("showAd", "no-such-ad", Value()));
  player.Step(11);
  const std::string head = R"({"handle":")" + a + R"(","eventName":)";
  EXPECT_EQ(trace.Events(),
            (std::vector<std::string>{
                "a:success@1", "b:success@1", head + R"("show","adType":"rewardVideo"}@2)",
                head + R"("reward","adType":"rewardVideo","data":{"rewardVerify":true,"rewardAmount":1,)"
                       R"("rewardName":"reward","code":0,"message":""}}@11)",
                head + R"("close","adType":"rewardVideo"}@11)"}));
  bridge.CallStatic("destroyAd", b);
  EXPECT_FALSE(bridge.CallStatic<bool>("isAdValid", b));
  EXPECT_EQ(lib->Ads().size(), 1u);
}

TEST_F(AdLibraryTest, PlannedOutcomesPerCallAreHonoured) {
  AdAnswer later;
  later.delay = 0.5;
  AdAnswer inside;
  inside.inside = true;
  AdAnswer failure;
  failure.success = false;
  failure.code = std::nullopt;
  failure.message = "no fill";
  AdCallPlan p;
  p.answers = {later};
  lib->PlanNextLoad(p);  // later
  p.answers = {inside};
  lib->PlanNextLoad(p);  // inside the call
  p.answers = {AdAnswer{}, failure};
  lib->PlanNextLoad(p);  // twice
  p.answers = {};
  lib->PlanNextLoad(p);  // never
  AdCallPlan throws;
  throws.throws = "java.lang.IllegalStateException: not started";
  lib->PlanNextLoad(throws);
  AdCallPlan emptyId;
  emptyId.handleId = std::string();
  lib->PlanNextLoad(emptyId);
  AdCallPlan nullId;
  nullId.handleId = std::optional<std::string>();
  nullId.answers = {failure};
  lib->PlanNextLoad(nullId);

  Load("later");
  std::string in = Load("inside");
  EXPECT_EQ(trace.Events(), std::vector<std::string>{"inside:success@0"});
  EXPECT_EQ(trace.onLibraryThread, std::vector<bool>{false});
  EXPECT_TRUE(bridge.CallStatic<bool>("isAdValid", in));
  Load("twice");
  Load("never");
  EXPECT_EQ(Refusal(bridge, "loadRewardVideoAd", {JavaObject(kJsonObjectClass), Listener("throw")}),
            "java.lang.IllegalStateException: not started");
  EXPECT_EQ(Load("empty"), "");
  EXPECT_EQ(Load("null"), "<null>");
  EXPECT_EQ(Load("default").rfind("ad-", 0), 0u);  // plans used up: the default again
  player.Step(6);
  EXPECT_EQ(trace.Events(),
            (std::vector<std::string>{"inside:success@0", "twice:success@1", "twice:error(null,\"no fill\")@1",
                                      "empty:success@1", "null:error(null,\"no fill\")@1", "default:success@1",
                                      "later:success@5"}));
  EXPECT_EQ(lib->Ads().size(), 5u);  // neither the refused call nor the id-less loads
}

TEST_F(AdLibraryTest, StartAnswersFollowTheirPlanToo) {
  AdAnswer failure;
  failure.success = false;
  failure.code = "init_failed";
  failure.delay = 0.2;
  AdCallPlan plan;
  plan.answers = {failure};
  lib->PlanNextInit(plan);
  Args init(15);
  for (int i : {0, 1, 2, 4, 5, 6, 7}) init[i] = "";
  init[3] = true;
  init[8] = false;
  for (int i = 9; i < 14; ++i) init[i] = int32_t(0);
  init[14] = Listener("init");
  bridge.CallStaticRaw("initializeAsyncWithTimeouts", init);
  bridge.CallStaticRaw("initializeAsyncWithTimeouts", init);
  player.Step(3);
  EXPECT_EQ(trace.Events(), (std::vector<std::string>{"init:success@1", "init:error(\"init_failed\",null)@2"}));
}

TEST(AdLibrarySettings, ReadFromTheSimulationFile) {
  auto f = SimulationFile::Parse(R"({"ads": {
    "version": null,
    "init": {"answer": "error", "code": "c", "message": null, "delay": 2},
    "load": [{"answer": "never"}, {"inside": true, "then": {"answer": "error"}, "handle": ""}],
    "show": {"accept": false, "events": [{"event": "click", "delay": 0.5}, {"event": "reward", "verified": false,
             "amount": 5, "name": "gold", "code": 7, "message": "m"}]}
  }})");
  auto s = AdLibrarySettings::FromSection(f.Section("ads"));
  EXPECT_EQ(s.version, std::nullopt);
  ASSERT_EQ(s.everyInit.answers.size(), 1u);
  EXPECT_FALSE(s.everyInit.answers[0].success);
  EXPECT_EQ(s.everyInit.answers[0].code, "c");
  EXPECT_EQ(s.everyInit.answers[0].message, std::nullopt);
  EXPECT_EQ(s.everyInit.answers[0].delay, 2);
  ASSERT_EQ(s.loadCalls.size(), 2u);
  EXPECT_TRUE(s.loadCalls[0].answers.empty());
  ASSERT_EQ(s.loadCalls[1].answers.size(), 2u);
  EXPECT_TRUE(s.loadCalls[1].answers[0].inside);
  EXPECT_FALSE(s.loadCalls[1].answers[1].success);
  EXPECT_EQ(s.loadCalls[1].handleId, std::optional<std::optional<std::string>>(std::string()));
  EXPECT_EQ(s.everyShow.accept, false);
  ASSERT_EQ(s.everyShow.events.size(), 2u);
  EXPECT_EQ(s.everyShow.events[1].rewardName, "gold");
  EXPECT_EQ(s.everyShow.events[1].rewardAmount, 5);
  EXPECT_FALSE(s.everyShow.events[1].rewardVerify);

  struct Case {
    const char* section;
    int line;
    const char* reason;
  } bad[] = {
      {"{\"ads\": {\n\"delay\": 1}}", 2, "unknown key \"delay\" in ads"},
      {"{\"ads\": {\"load\": [{},\n{\"answer\": \"maybe\"}]}}", 2,
       "ads.load[1].answer must be \"success\", \"error\", or \"never\""},
      {"{\"ads\": {\"init\": {\"handle\": \"x\"}}}", 1, "unknown key \"handle\" in ads.init"},
      {"{\"ads\": {\"init\": {\"answer\": \"never\", \"then\": {}}}}", 1, "ads.init.then needs a first answer"},
      {"{\"ads\": {\"show\": {\"events\": [{\"delay\": 1}]}}}", 1, "ads.show.events[0] needs an \"event\""},
      {"{\"ads\": {\"show\": 3}}", 1, "ads.show must be an object or a list of objects"},
      {"{\"ads\": []}", 1, "ads must be an object, not a list"},
  };
  for (auto& c : bad) {
    try {
      AdLibrarySettings::FromSection(SimulationFile::Parse(c.section).Section("ads"));
      ADD_FAILURE() << c.section;
    } catch (const SimulationError& e) {
      EXPECT_EQ(e.line(), c.line) << c.section;
      EXPECT_STREQ(e.what(), c.reason);
    }
  }
}

}  // namespace
