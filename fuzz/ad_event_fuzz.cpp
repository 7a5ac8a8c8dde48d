// The ad event router on arbitrary event texts, with an ad registered under
// the id "ad-1". Whatever the text, routing never crashes and raises at
// most one of the ad's events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mediation/internal.h"
#include "platform/engine/log.h"

namespace {

using namespace Talvoren::Mediation;

class NullBridge : public ITalvorenPlatformBridge {
 public:
  void Initialize(std::shared_ptr<const TalvorenPlatformInitOptions>, InitSuccessCallback, ErrorCallback) override {}
  void LoadRewardVideoAd(TalvorenAdRequestPtr, AdHandleCallback, ErrorCallback) override {}
  bool ShowRewardVideoAd(TalvorenPlatformAdHandlePtr) override { return false; }
  void DestroyAd(TalvorenPlatformAdHandlePtr) override {}
  bool IsAdValid(TalvorenPlatformAdHandlePtr) override { return false; }
  NullableText GetSdkVersion() override { return std::nullopt; }
};

int g_raised = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TalvorenRewardVideoAdPtr ad = [] {
    platform::engine::Log::SetStderr(false);
    Internal::CaptureOstrelSynchronizationContext();
    auto a = Internal::CreateRewardVideoAd(std::make_shared<NullBridge>(), Internal::MakeHandle(std::string("ad-1")),
                                           1001);
    for (auto* e : {&a->Shown, &a->Clicked, &a->Closed}) e->Add([] { ++g_raised; });
    a->RewardVerified.Add([](TalvorenRewardVerificationEventArgsPtr args) {
      if (!args) std::abort();
      ++g_raised;
    });
    return a;
  }();
  g_raised = 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Internal::RouteNativeEvent(text);
  if (g_raised > 1) std::abort();  // one event raises at most one of the ad's events
  return 0;
}
