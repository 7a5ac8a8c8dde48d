#include "services/ad_tap_tap.h"

#include <fmt/format.h>

#include <exception>
#include <mutex>
#include <stdexcept>

#include "mediation/talvoren_ad_config.h"
#include "mediation/talvoren_ad_request.h"
#include "mediation/talvoren_sdk.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "services/ad_tap_tap_config.h"
#include "services/android_korvane_utils.h"
#include "shell/loom.h"
#include "shell/resource_manager.h"

namespace Korvane::SDK {
namespace {

namespace med = Talvoren::Mediation;
using platform::engine::Log;

constexpr const char* kConfigPath = "json/sdk/AdTapTap.json";

std::mutex g_instanceLock;  // g_instance only
std::shared_ptr<AdTapTap> g_instance;

}  // namespace

std::shared_ptr<AdTapTap> AdTapTap::Instance() {
  std::lock_guard<std::mutex> g(g_instanceLock);
  if (!g_instance) g_instance = std::make_shared<AdTapTap>();
  return g_instance;
}

void AdTapTap::ResetForTests() {
  std::shared_ptr<AdTapTap> old;
  {
    std::lock_guard<std::mutex> g(g_instanceLock);
    old.swap(g_instance);
  }
}

std::string AdTapTap::Redact(std::string text) const {
  if (mediaKey_.empty()) return text;
  for (size_t at = text.find(mediaKey_); at != std::string::npos; at = text.find(mediaKey_, at + 3))
    text.replace(at, mediaKey_.size(), "***");
  return text;
}

std::exception_ptr AdTapTap::Send(const char* name, std::string payload) {
  auto cb = onAdEvent_;  // the one set at this moment
  if (!cb) return nullptr;
  try {
    cb(name, std::move(payload));
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

std::shared_ptr<const rapidjson::Document> AdTapTap::LoadConfig(const std::string& path) {
  if (cachedConfig_) return cachedConfig_;
  auto asset = App::ResourceManager::GetTextAsset(path);
  if (!asset) {
    Log::Error("[AdTapTap] ResourceManager 加载失败: " + path);
    return nullptr;
  }
  // Not caught: the caller sees it, and nothing is cached.
  cachedConfig_ = AdTapTapConfig::Parse(path, asset->text());
  return cachedConfig_;
}

void AdTapTap::Init() {
  if (platform::engine::MainThread::IsCurrent()) {
    InitOnMainThread();
    return;
  }
  // The OAID answer's thread: the start-up waits for the main thread. What
  // it raises there is logged, since no caller is left to see it.
  std::weak_ptr<AdTapTap> weak = weak_from_this();
  try {
    App::Loom::QueueOnMainThread([weak] {
      auto self = weak.lock();
      if (!self) return;
      try {
        self->InitOnMainThread();
      } catch (const std::exception& e) {
        Log::Error(std::string("[AdTapTap] Init 异常: ") + self->Redact(e.what()));
      }
    });
  } catch (const std::exception& e) {
    Log::Error(std::string("[AdTapTap] Init 异常: ") + e.what());
  }
}

void AdTapTap::InitOnMainThread() {
  if (isInitialized_) {
    Log::Warning("[AdTapTap] SDK 已初始化");
    return;
  }
  auto config = LoadConfig(kConfigPath);
  if (!config) {
    Log::Error("[AdTapTap] 配置文件加载失败");
    return;
  }
  auto id = AdTapTapConfig::ReadIdentity(*config);
  if (id.mediaId < 1 || id.mediaKey.empty() || id.mediaName.empty()) {
    Log::Error("[AdTapTap] mediaId/mediaName/mediaKey 配置无效（mediaName 需与后台一致）");
    return;
  }
  mediaKey_ = id.mediaKey;
  auto channel = App::ChannelReader::GetChannel();
  const std::string gameChannel = channel && !channel->empty() ? *channel : "taptap";

  auto configuration = med::TalvorenAdConfig::Builder()
                           .WithMediaId(id.mediaId)
                           .WithMediaName(id.mediaName)
                           .WithMediaKey(id.mediaKey)
                           .WithGameChannel(gameChannel)
                           .EnableDebug(id.debug)
                           .Build();
  std::weak_ptr<AdTapTap> weak = weak_from_this();
  med::TalvorenSdk::Init(
      configuration,
      [weak](med::TalvorenInitResultPtr result) {
        if (auto self = weak.lock()) self->OnInitSuccess(result);
      },
      [weak](med::TalvorenErrorPtr error) {
        if (auto self = weak.lock()) self->OnInitFailure(error);
      });
  Log::Info(fmt::format("[AdTapTap] 初始化请求已发送, mediaId={}, mediaName={}", id.mediaId, id.mediaName));
}

void AdTapTap::OnInitSuccess(const med::TalvorenInitResultPtr& result) {
  Log::Info("[AdTapTap] 初始化成功(版本 " + med::TalvorenSdk::GetVersion() +
            "): " + (result ? result->ToString() : std::string("Talvoren.Mediation.TalvorenInitResult")));
  isInitialized_ = true;
  Load();  // the first ad, without a script asking
}

void AdTapTap::OnInitFailure(const med::TalvorenErrorPtr& error) {
  Log::Error("[AdTapTap] 初始化失败: " + Redact(error ? error->ToString() : std::string()));
}

void AdTapTap::Load() {
  if (!isInitialized_) return;
  if (isLoading_) {
    Log::Info("[AdTapTap] 正在加载中，跳过此次调用");
    return;
  }
  auto config = LoadConfig(kConfigPath);
  if (!config) {
    Log::Error("[AdTapTap] Load 配置文件加载失败");
    return;
  }
  const int64_t slotId = AdTapTapConfig::ReadSlotId(*config);
  if (slotId <= 0) {
    Log::Warning("[AdTapTap] slotId 配置无效，跳过加载");
    return;
  }
  isLoading_ = true;
  if (!adNative_) adNative_ = med::TalvorenAdNative::Create();
  auto request = med::TalvorenAdRequest::Builder().WithSpaceId(slotId).Build();
  Log::Info(fmt::format("[AdTapTap] 广告加载中, slotId={}", slotId));
  std::weak_ptr<AdTapTap> weak = weak_from_this();
  adNative_->LoadRewardVideoAd(
      request,
      [weak](AdPtr ad) {
        if (auto self = weak.lock()) self->OnLoaded(ad);
      },
      [weak](med::TalvorenErrorPtr error) {
        if (auto self = weak.lock()) self->OnAdFailed(error ? self->Redact(error->ToString()) : "unknown");
      });
}

void AdTapTap::OnLoaded(const AdPtr& ad) {
  if (!ad) {  // the runtime never answers so; counted as a failure rather than held
    OnAdFailed("unknown");
    return;
  }
  Log::Info("[AdTapTap] 广告加载完成");
  isLoading_ = false;
  pendingRetry_ = false;
  failedEventSent_ = false;
  ++retryGeneration_;
  AttachEvents(ad);
  if (auto e = Send("onLoaded", "")) std::rethrow_exception(e);
}

void AdTapTap::AttachEvents(const AdPtr& ad) {
  // A held ad that is replaced is destroyed first, so the library holds no
  // ad that nobody here knows; one on screen stays until it closes.
  if (rewardAd_ && rewardAd_ != ad && rewardAd_ != onScreen_) rewardAd_->Destroy();
  rewardAd_ = ad;
  // Handlers hold the ad and the service weakly: the ad owns them.
  std::weak_ptr<AdTapTap> weak = weak_from_this();
  std::weak_ptr<med::TalvorenRewardVideoAd> weakAd = ad;
  auto relay = [weak](const char* line, const char* event) {
    return [weak, line, event] {
      auto self = weak.lock();
      if (!self) return;
      Log::Info(line);
      if (auto e = self->Send(event, "")) std::rethrow_exception(e);
    };
  };
  ad->Shown.Add(relay("[AdTapTap] 广告已显示", "onShow"));
  ad->Clicked.Add(relay("[AdTapTap] 广告被点击", "onClicked"));
  ad->RewardVerified.Add([weak](med::TalvorenRewardVerificationEventArgsPtr args) {
    auto self = weak.lock();
    if (!self || !args) return;
    Log::Info(fmt::format("[AdTapTap] 奖励回调: verified={}, name={}, amount={}, code={}",
                          args->IsVerified() ? "True" : "False", args->RewardName(), args->RewardAmount(),
                          args->Code()));
    if (!args->IsVerified()) return;
    if (auto e = self->Send("onReward", AdTapTapConfig::RewardJson(args->RewardName(), args->RewardAmount()))) std::rethrow_exception(e);
  });
  ad->Closed.Add([weak, weakAd] {
    auto self = weak.lock();
    auto closed = weakAd.lock();
    if (self && closed) self->OnClosed(closed);
  });
}

void AdTapTap::OnClosed(const AdPtr& ad) {
  Log::Info("[AdTapTap] 广告已关闭");
  // A failing callback still lets the ad go and the next one load.
  auto failure = Send("onClosed", "");
  ad->Destroy();
  if (rewardAd_ == ad) rewardAd_.reset();
  if (onScreen_ == ad) onScreen_.reset();
  Load();
  if (failure) std::rethrow_exception(failure);
}

void AdTapTap::OnAdFailed(const std::string& message) {
  Log::Error("[AdTapTap] 广告加载失败: " + message);
  isLoading_ = false;
  std::exception_ptr failure;
  if (!failedEventSent_) {
    failedEventSent_ = true;  // also with no callback set
    failure = Send("onFailed", message);
  }
  if (!pendingRetry_) {
    std::weak_ptr<AdTapTap> weak = weak_from_this();
    const uint64_t generation = retryGeneration_;
    App::Loom::QueueOnMainThread(
        [weak, generation] {
          if (auto self = weak.lock()) self->Retry(generation);
        },
        kRetryDelay);
    pendingRetry_ = true;  // only once it is really queued
  }
  if (failure) std::rethrow_exception(failure);
}

void AdTapTap::Retry(uint64_t generation) {
  // A load has succeeded since this retry was queued: it is not ours to run.
  if (generation != retryGeneration_) return;
  pendingRetry_ = false;
  failedEventSent_ = false;
  // A script's own load may be out; its answer decides.
  if (rewardAd_ || isLoading_) return;
  Load();
}

void AdTapTap::DropHeldAd() {
  auto ad = std::move(rewardAd_);
  if (ad) ad->Destroy();
}

bool AdTapTap::Ready() {
  if (!isInitialized_) {
    Log::Warning("[AdTapTap] SDK 未初始化，尝试重新初始化");
    Init();
    return false;
  }
  // The ad on screen is neither stale nor showable again.
  if (onScreen_) return false;
  if (!rewardAd_) return false;
  if (rewardAd_->IsLoaded() && rewardAd_->IsValid()) return true;
  Log::Info("[AdTapTap] 广告已失效，重新加载");
  DropHeldAd();
  Load();
  return false;
}

void AdTapTap::Show() {
  if (!Ready()) {
    Log::Warning("[AdTapTap] 广告未准备好");
    return;
  }
  auto ad = rewardAd_;
  onScreen_ = ad;  // before the call: an answer inside it must find the show
  if (ad->Show()) return;
  onScreen_.reset();
  Log::Warning("[AdTapTap] 广告展示失败，重新加载");
  DropHeldAd();
  Load();
}

}  // namespace Korvane::SDK
