// The auto-ad listener proxies: each call of the library reaches the
// runtime's listener on the main thread, with the error and reward records
// made as for loads; without a listener every call is accepted and dropped.
#include "mediation/android/android_auto_ad_callbacks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/java/java_exception.h"
#include "tests/mediation/android_fixture.h"

namespace {

using namespace mediation_test;

// Hears every interface of the family; each call as text, "@other" when it
// came off the main thread.
struct Recorder final : ITalvorenInterstitialAutoAdListener,
                        ITalvorenBannerAutoAdListener,
                        ITalvorenSplashAutoAdListener,
                        ITalvorenRewardVideoAutoAdListener {
  void OnError(TalvorenErrorPtr e) override { Add("error:" + e->Code() + ":" + e->Message()); }
  void OnAdShow() override { Add("show"); }
  void OnAdClose() override { Add("close"); }
  void OnAdClick() override { Add("click"); }
  // The fields are joined as verified, amount, name, code and message, so an empty name shows as
  // two colons in a row.
  void OnRewardVerify(TalvorenRewardVerificationEventArgsPtr a) override {
    Add("reward:" + std::string(a->IsVerified() ? "yes" : "no") + ":" + std::to_string(a->RewardAmount()) + ":" +
        a->RewardName() + ":" + std::to_string(a->Code()) + ":" + a->Message());
  }
  // The list has no lock. The tests join their calling thread before they step or read, so the two
  // threads never touch it together.
  void Add(std::string s) { got.push_back(s + (TalvorenSdk::IsOstrelThread() ? "" : "@other")); }
  std::vector<std::string> got;
};

using AA = AndroidTalvorenBridge;
using MakeProxy = std::function<std::shared_ptr<jv::JavaProxy>(std::shared_ptr<Recorder>)>;

// Each row pairs the Java interface name a proxy must report with a factory for it. The factories
// return the common proxy type, so one loop can drive the whole family, and they also take a null
// recorder.
struct Member {
  const char* javaInterface;
  MakeProxy make;
} const kFamily[] = {
    {"com.talvoren.ostrel.TalvorenOstrelBridge$InterstitialAutoAdListener",
     [](std::shared_ptr<Recorder> r) { return std::make_shared<AA::AndroidInterstitialAutoAdCallback>(r); }},
    {"com.talvoren.ostrel.TalvorenOstrelBridge$BannerAutoAdListener",
     [](std::shared_ptr<Recorder> r) { return std::make_shared<AA::AndroidBannerAutoAdCallback>(r); }},
    {"com.talvoren.ostrel.TalvorenOstrelBridge$SplashAutoAdListener",
     [](std::shared_ptr<Recorder> r) { return std::make_shared<AA::AndroidSplashAutoAdCallback>(r); }},
    {"com.talvoren.ostrel.TalvorenOstrelBridge$RewardVideoAutoAdListener",
     [](std::shared_ptr<Recorder> r) { return std::make_shared<AA::AndroidRewardVideoAutoAdCallback>(r); }},
};

class AutoAdCallbackTest : public AndroidFixture {};

TEST_F(AutoAdCallbackTest, EveryCallReachesTheListenerOnTheMainThreadInOrder) {
  for (const auto& m : kFamily) {
    SCOPED_TRACE(m.javaInterface);
    auto recorder = std::make_shared<Recorder>();
    auto proxy = m.make(recorder);
    EXPECT_EQ(proxy->javaInterface(), m.javaInterface);
    // The calls come from a second thread, as they would from the library. The join puts all five
    // behind us before the list is read.
    std::thread([&] {
      proxy->Invoke("onAdShow", {});
      proxy->Invoke("onAdClick", {});
      // Null code and message become "android_error" and "", so this call is recorded as
      // "error:android_error:".
      proxy->Invoke("onError", {jv::Value(), jv::Value()});
      proxy->Invoke("onError", {"no_fill", "none left"});
      proxy->Invoke("onAdClose", {});
    }).join();
    // Nothing may have run yet: the calls are handed to the main thread, and a single frame then
    // delivers them in the order they were made.
    EXPECT_TRUE(recorder->got.empty());
    player.Step();
    EXPECT_EQ(recorder->got,
              (std::vector<std::string>{"show", "click", "error:android_error:", "error:no_fill:none left", "close"}));
  }
}

TEST_F(AutoAdCallbackTest, RewardVerifyMakesTheRecordWithEmptyTextsForNulls) {
  auto recorder = std::make_shared<Recorder>();
  AA::AndroidRewardVideoAutoAdCallback proxy(recorder);
  std::thread([&] {
    // Null name and message turn into empty texts, so {true, 10, null, 3, null} is recorded as
    // "reward:yes:10::3:". The second call checks that a zero amount and a negative code pass
    // through unchanged.
    proxy.Invoke("onRewardVerify", {true, int32_t(10), jv::Value(), int32_t(3), jv::Value()});
    proxy.Invoke("onRewardVerify", {false, int32_t(0), "gem", int32_t(-1), "refused"});
  }).join();
  player.Step();
  EXPECT_EQ(recorder->got, (std::vector<std::string>{"reward:yes:10::3:", "reward:no:0:gem:-1:refused"}));
}

// A proxy without a listener must still know its methods. Accepting a call is different from
// rejecting it, since a call outside the interface throws.
TEST_F(AutoAdCallbackTest, WithoutAListenerEveryCallIsAcceptedAndDoesNothing) {
  for (const auto& m : kFamily) {
    SCOPED_TRACE(m.javaInterface);
    auto proxy = m.make(nullptr);
    EXPECT_NO_THROW(proxy->Invoke("onAdShow", {}));
    EXPECT_NO_THROW(proxy->Invoke("onAdClose", {}));
    EXPECT_NO_THROW(proxy->Invoke("onAdClick", {}));
    EXPECT_NO_THROW(proxy->Invoke("onError", {"c", "m"}));
  }
  AA::AndroidRewardVideoAutoAdCallback reward(nullptr);
  EXPECT_NO_THROW(reward.Invoke("onRewardVerify", {true, int32_t(1), "x", int32_t(0), "y"}));
  // The reward proxy gets its own call because onRewardVerify is not in the other interfaces.
  // Afterwards no action may be left in the dispatcher's queue.
  EXPECT_EQ(Internal::PendingActionCount(), 0u);
}

TEST_F(AutoAdCallbackTest, CallsOutsideTheInterfaceAreNotAnswered) {
  auto recorder = std::make_shared<Recorder>();
  AA::AndroidInterstitialAutoAdCallback interstitial(recorder);
  AA::AndroidRewardVideoAutoAdCallback reward(recorder);
  // A call has to match by name, argument count and argument types. The rows cover a method of
  // another interface, an extra argument, a number in place of a text, a number in place of a
  // bool, a missing argument and an unknown name.
  struct Case {
    jv::JavaProxy* proxy;
    const char* method;
    jv::Args args;
  } cases[] = {
      {&interstitial, "onRewardVerify", {true, int32_t(1), "x", int32_t(0), "y"}},
      {&interstitial, "onAdShow", {int32_t(1)}},
      {&interstitial, "onError", {int32_t(1), "m"}},
      {&reward, "onRewardVerify", {int32_t(1), int32_t(1), "x", int32_t(0), "y"}},
      {&reward, "onRewardVerify", {true, int32_t(1), "x", int32_t(0)}},
      {&reward, "onLoaded", {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.method);
    // A mismatch surfaces as a Java exception to the caller instead of being dropped.
    EXPECT_THROW(c.proxy->Invoke(c.method, c.args), jv::JavaException);
  }
  // The frame gives any call that was queued by mistake the chance to reach the recorder before it
  // is checked.
  player.Step();
  EXPECT_TRUE(recorder->got.empty());
}

}  // namespace
