/*
 * Builds the whole chain from Lua script to simulated library for each test, and takes it down
 * again in an order that lets leaks be counted. Tests act through the script global A or through
 * Service(), and step frames until the answer has travelled back. What the script was told
 * collects in the Lua table got, and what the library was asked for is read from lib. After the
 * last release, TearDown requires that no Java reference or proxy is left.
 */
#pragma once
// The rewarded-ad service over the real Android bridge and the simulated ad
// library, with "json/sdk/AdTapTap.json" served by the resource manager.
//
// The runtime keeps one bridge for the process, and a bridge keeps the Java
// class it looked up; each test registers a fresh library, so the runtime
// gets a forwarding bridge (installed before its first use) whose Android
// bridge is made new for every test.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "mediation/android/android_talvoren_bridge.h"
#include "mediation/internal.h"
#include "platform/engine/application.h"
#include "platform/engine/bundle.h"
#include "platform/java/ad_library.h"
#include "platform/java/json_object.h"
#include "platform/java/korvane_utils_sim.h"
#include "services/ad_tap_tap.h"
#include "shell/loom.h"
#include "shell/resource_manager.h"
#include "tests/platform_engine/bundle_fixture.h"
#include "tests/platform_java/live_counts.h"
#include "tests/services/services_fixture.h"

namespace services_test {

namespace med = Talvoren::Mediation;

// Each call fetches the current inner bridge under the lock and then runs outside it. The fetched
// pointer keeps that bridge alive until the call returns, even if Fresh replaces it meanwhile.
class ForwardingBridge final : public med::ITalvorenPlatformBridge {
 public:
  std::shared_ptr<med::AndroidTalvorenBridge> Fresh() {
    std::lock_guard<std::mutex> g(lock_);
    inner_ = std::make_shared<med::AndroidTalvorenBridge>();
    return inner_;
  }
  std::shared_ptr<med::AndroidTalvorenBridge> inner() const {
    std::lock_guard<std::mutex> g(lock_);
    return inner_;
  }
  void Initialize(std::shared_ptr<const med::TalvorenPlatformInitOptions> o, med::InitSuccessCallback s,
                  med::ErrorCallback f) override {
    inner()->Initialize(std::move(o), std::move(s), std::move(f));
  }
  void LoadRewardVideoAd(med::TalvorenAdRequestPtr r, med::AdHandleCallback s, med::ErrorCallback f) override {
    inner()->LoadRewardVideoAd(std::move(r), std::move(s), std::move(f));
  }
  bool ShowRewardVideoAd(med::TalvorenPlatformAdHandlePtr h) override { return inner()->ShowRewardVideoAd(h); }
  void DestroyAd(med::TalvorenPlatformAdHandlePtr h) override { inner()->DestroyAd(h); }
  bool IsAdValid(med::TalvorenPlatformAdHandlePtr h) override { return inner()->IsAdValid(h); }
  med::NullableText GetSdkVersion() override { return inner()->GetSdkVersion(); }

 private:
  mutable std::mutex lock_;
  // Filled from the start, so a call made before the first Fresh still has a bridge to go to.
  std::shared_ptr<med::AndroidTalvorenBridge> inner_ = std::make_shared<med::AndroidTalvorenBridge>();
};

inline std::shared_ptr<ForwardingBridge> TestBridge() {
  static auto bridge = std::make_shared<ForwardingBridge>();
  return bridge;
}
// The comma expression turns the installation into an initializer that runs during static
// initialization. Being inline, it does so once per program however many files include this
// header. TestBridge creates its object on demand, so the order of other statics does not matter.
inline const bool kTestBridgeInstalled = (med::TalvorenPlatformBridgeFactory::InstallForTesting(TestBridge()), true);

// A complete, valid configuration. The key is a distinctive text, so a test can search log lines
// for it.
inline constexpr const char* kAdConfig =
    R"({"mediaId":12345,"mediaName":"Korvane Demo","mediaKey":"mk-secret-7f3a9c","debug":true,"slotId":1001})";

class AdServiceTest : public ServicesTest {
 protected:
  // The Java classes are registered before the bridge is made, so that it finds this test's
  // library. The service is reset before the script asks for Instance, so A and the recorder
  // belong to the new one.
  void SetUp() override {
    ServicesTest::SetUp();
    streaming_ = services_test::ConfigureAndroidApp(dir_);
    App::ResourceManager::Clear();
    java::RegisterJsonObject();
    java::ChannelSettings channel;
    channel.channel = "store-cn";
    java::RegisterChannelReader(channel);
    lib = java::RegisterAdLibrary();
    med::Internal::ResetDispatcherForTesting();
    med::Internal::ResetRouterForTesting();
    med::Internal::CaptureOstrelSynchronizationContext();
    bridge = TestBridge()->Fresh();
    Korvane::SDK::AdTapTap::ResetForTests();
    App::Loom::Current();
    // An event without payload is stored as its name, such as "onLoaded", and one with payload as
    // "name=payload". The recorder stays a global so that tests can attach it again after a reset
    // or after SetEvents(nil).
    Run(R"(A = Korvane.SDK.AdTapTap.Instance got = {}
      function rec(name, payload)
        got[#got + 1] = payload == "" and name or (name .. "=" .. payload)
      end
      A:SetEvents(rec))");
  }
  // The service lets go first, and one more frame runs what that queued. The router, the
  // dispatcher, the bridge and the library follow, and the registry is cleared last. Counting any
  // earlier would still find references that these objects hold.
  void TearDown() override {
    Korvane::SDK::AdTapTap::ResetForTests();
    Step();
    App::ResourceManager::Clear();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    ServicesTest::TearDown();
    med::Internal::ResetRouterForTesting();
    med::Internal::ResetDispatcherForTesting();
    bridge.reset();
    // The forwarding bridge lives as long as the process, so it must be given a new inner bridge
    // before the used one can be freed.
    TestBridge()->Fresh();
    lib.reset();
    java::JavaRegistry::Clear();
    EXPECT_EQ(java::JavaRegistry::Live(), java::JavaRegistry::LiveCounts{}) << "Java references or proxies left";
  }

  // The configuration resource, or none.
  void Config(std::optional<std::string> text) {
    // Without a text the resources are loaded with no entry at all, which makes the file missing
    // and not empty.
    if (text)
      LoadSdkResources(streaming_, {{"json/sdk/AdTapTap.json", *text}});
    else
      LoadSdkResources(streaming_, {});
  }
  static std::shared_ptr<Korvane::SDK::AdTapTap> Service() { return Korvane::SDK::AdTapTap::Instance(); }
  // The condition is tested before each frame, so one that already holds costs no step. The short
  // sleep gives other threads time to answer. Running out of frames is not reported as a failure,
  // so callers check the outcome themselves afterwards.
  void StepUntil(const std::function<bool()>& done, int frames = 100) {
    for (int i = 0; i < frames && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // Configured, started and holding its first ad.
  void Started(const char* config = kAdConfig) {
    Config(config);
    Service()->Init();
    StepUntil([] { return Service()->heldAd() != nullptr; });
    // A fatal assertion leaves only this helper, and the calling test body goes on.
    ASSERT_TRUE(Service()->heldAd());
  }
  // The library's calls of one method, in order.
  int CallsOf(const std::string& method) const {
    int n = 0;
    // Adds 1 for each match, counted since the test began or since the last ClearCalls.
    for (auto& c : lib->Calls()) n += c.method == method;
    return n;
  }
  std::string Got() { return Eval<std::string>("table.concat(got, ' ')"); }
  // The recorder looks up got by its global name at each event, so it writes to the new table from
  // here on.
  void ClearGot() { Run("got = {}"); }

  bundle_fixture::TempDir dir_;
  std::string streaming_;
  std::shared_ptr<java::AdLibrary> lib;
  std::shared_ptr<med::AndroidTalvorenBridge> bridge;
};

}  // namespace services_test
