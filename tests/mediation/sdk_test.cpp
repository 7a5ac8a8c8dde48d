// The runtime's entry: starting the library through the one bridge, the
// answers on the main thread and what IsInitialized keeps.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "mediation/internal.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"

namespace {

using namespace Talvoren::Mediation;
namespace eng = platform::engine;

// Keeps the start callbacks so the test answers them when and where it likes.
class FakeBridge : public ITalvorenPlatformBridge {
 public:
  void Initialize(std::shared_ptr<const TalvorenPlatformInitOptions> o, InitSuccessCallback s,
                  ErrorCallback f) override {
    options.push_back(std::move(o));
    successes.push_back(std::move(s));
    failures.push_back(std::move(f));
  }
  void LoadRewardVideoAd(TalvorenAdRequestPtr, AdHandleCallback, ErrorCallback) override {}
  bool ShowRewardVideoAd(TalvorenPlatformAdHandlePtr) override { return false; }
  void DestroyAd(TalvorenPlatformAdHandlePtr) override {}
  bool IsAdValid(TalvorenPlatformAdHandlePtr) override { return false; }
  NullableText GetSdkVersion() override { return version; }

  std::vector<std::shared_ptr<const TalvorenPlatformInitOptions>> options;
  std::vector<InitSuccessCallback> successes;
  std::vector<ErrorCallback> failures;
  NullableText version;
};

std::shared_ptr<FakeBridge> Fake() {
  static auto fake = [] {
    auto f = std::make_shared<FakeBridge>();
    TalvorenPlatformBridgeFactory::InstallForTesting(f);
    return f;
  }();
  return fake;
}

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    bridge = Fake();
    *bridge = FakeBridge();
    Internal::ResetDispatcherForTesting();
    Internal::CaptureOstrelSynchronizationContext();
    Internal::ClearConfig();
  }
  void TearDown() override {
    player.Step();
    player.DestroyScene();
    Internal::ResetDispatcherForTesting();
  }
  static TalvorenAdConfigPtr Config() {
    return TalvorenAdConfig::Builder().WithMediaId(7).WithMediaKey(std::string("k")).Build();
  }

  eng::Player player{eng::PlayerSettings{30, false, 1}};
  std::shared_ptr<FakeBridge> bridge;
  std::vector<std::string> got;
  InitSuccessCallback onSuccess = [this](TalvorenInitResultPtr r) {
    got.push_back(std::string(r->Success() ? "ok:" : "not:") + r->Message().value_or("") +
                  (TalvorenSdk::IsOstrelThread() ? "" : "@other"));
  };
  ErrorCallback onFailure = [this](TalvorenErrorPtr e) {
    got.push_back("fail:" + e->Code() + ":" + e->Message() + (TalvorenSdk::IsOstrelThread() ? "" : "@other"));
  };
};

TEST_F(SdkTest, MissingConfigIsAnsweredBeforeInitReturnsAndLogged) {
  Internal::ApplyConfig(Config());
  eng::LogCapture cap;
  TalvorenSdk::Init(nullptr, onSuccess, onFailure);
  EXPECT_EQ(got, std::vector<std::string>{"fail:invalid_config:TalvorenAdConfig cannot be null"});
  EXPECT_EQ(cap.Texts(eng::LogLevel::Error),
            std::vector<std::string>{
                "TalvorenError(Code=invalid_config, Message=TalvorenAdConfig cannot be null, Adapter=, Network=)"});
  EXPECT_EQ(Internal::CurrentConfig(), nullptr);
  EXPECT_TRUE(bridge->options.empty());
  EXPECT_FALSE(TalvorenSdk::IsInitialized());
}

TEST_F(SdkTest, AnswersFromOtherThreadsReachTheCallerOnTheMainThreadAndSetTheFlag) {
  auto config = Config();
  TalvorenSdk::Init(config, onSuccess, onFailure);
  ASSERT_EQ(bridge->options.size(), 1u);
  EXPECT_EQ(bridge->options[0]->MediaId, 7);
  EXPECT_EQ(Internal::CurrentConfig(), config);
  std::thread([&] { bridge->successes[0](TalvorenInitResult::Ok("android_bridge")); }).join();
  EXPECT_TRUE(got.empty());
  player.Step();
  EXPECT_EQ(got, std::vector<std::string>{"ok:android_bridge"});
  EXPECT_TRUE(TalvorenSdk::IsInitialized());

  // Already started: answered at once, bridge untouched, config kept.
  eng::LogCapture cap;
  TalvorenSdk::Init(nullptr, onSuccess, onFailure);
  EXPECT_EQ(got.back(), "ok:already_initialized");
  EXPECT_EQ(cap.Texts(eng::LogLevel::Info),
            std::vector<std::string>{"[Talvoren] Initialize called, but SDK is already initialized."});
  EXPECT_EQ(bridge->options.size(), 1u);
  EXPECT_EQ(Internal::CurrentConfig(), config);
}

TEST_F(SdkTest, MissingResultOrErrorAndTheLastAnswerDecides) {
  TalvorenSdk::Init(Config(), onSuccess, onFailure);
  TalvorenSdk::Init(Config(), onSuccess, onFailure);
  ASSERT_EQ(bridge->options.size(), 2u);
  bridge->successes[0](nullptr);
  EXPECT_FALSE(TalvorenSdk::IsInitialized());
  bridge->successes[1](TalvorenInitResult::Ok("x"));
  EXPECT_TRUE(TalvorenSdk::IsInitialized());
  bridge->failures[1](nullptr);
  EXPECT_FALSE(TalvorenSdk::IsInitialized());
  EXPECT_EQ(got, (std::vector<std::string>{"ok:bridge_returned_null", "ok:x", "fail:bridge_error:Initialization failed"}));

  // No callbacks at all: only the flag moves.
  TalvorenSdk::Init(Config());
  bridge->successes[2](TalvorenInitResult::Ok());
  EXPECT_TRUE(TalvorenSdk::IsInitialized());
}

TEST_F(SdkTest, VersionFallsBackToUnknown) {
  EXPECT_EQ(TalvorenSdk::GetVersion(), "unknown");
  bridge->version = "2.1";
  EXPECT_EQ(TalvorenSdk::GetVersion(), "2.1");
}

}  // namespace
