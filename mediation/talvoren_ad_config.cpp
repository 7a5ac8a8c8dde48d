/*
 * Carries start-up settings from the builder into an immutable configuration, and from there into
 * the options record for the platform side. It also holds the process's one current configuration,
 * a shared pointer that is swapped and copied under a mutex. A reader therefore keeps the object
 * it fetched even when another thread installs a new one.
 */
#include "mediation/talvoren_ad_config.h"

#include <fmt/format.h>

#include "mediation/talvoren_platform_init_options.h"

namespace Talvoren::Mediation {
namespace {

// Missing and empty texts print alike here, while fields printed through value_or("") show nothing
// in either case.
std::string OrNullMark(const NullableText& t) { return t && !t->empty() ? *t : "<null>"; }

struct ConfigState {
  std::mutex StateLock;  // guards currentConfig only
  TalvorenAdConfigPtr currentConfig;
};

// Created on first use and never deleted, so a call made while static objects are being destroyed
// still finds a live mutex.
ConfigState& State() {
  static ConfigState* s = new ConfigState();
  return *s;
}

}  // namespace

// Copies instead of moving, because the builder stays usable: WithMediaId(7), Build,
// WithMediaId(8), Build gives two configurations with ids 7 and 8.
TalvorenAdConfig::TalvorenAdConfig(Key, const Builder& b)
    : media_id_(b.mediaId),
      media_name_(b.mediaName),
      media_key_(b.mediaKey),
      game_channel_(b.gameChannel && !b.gameChannel->empty() ? *b.gameChannel : "default"),
      sub_channel_(b.subChannel),
      debug_enabled_(b.enableDebug),
      init_timeout_ms_(b.initTimeoutMs),
      config_timeout_ms_(b.configTimeoutMs),
      bidding_timeout_ms_(b.biddingTimeoutMs),
      waterfall_timeout_ms_(b.waterfallTimeoutMs),
      ad_network_timeout_ms_(b.adNetworkTimeoutMs),
      tap_client_id_(b.tapClientId),
      shake_enabled_(b.shakeEnabled),
      custom_config_json_(b.customConfigJson),
      data_json_(b.dataJson),
      allow_idfa_access_(b.allowIDFAAccess),
      a_tags_(b.aTags),
      legacy_app_id_(b.legacyAppId) {}

std::string TalvorenAdConfig::ToString() const {
  return fmt::format(
      "TalvorenAdConfig(MediaId={}, MediaName={}, GameChannel={}, SubChannel={}, DebugEnabled={}, TapClientId={}, "
      "ShakeEnabled={})",
      media_id_, media_name_.value_or(""), game_channel_, sub_channel_.value_or(""), FlagText(debug_enabled_),
      OrNullMark(tap_client_id_), FlagText(shake_enabled_));
}

// The copy is written out by hand, so a field added to the configuration reaches the options only
// if it gets a line here too.
std::shared_ptr<TalvorenPlatformInitOptions> TalvorenAdConfig::ToPlatformOptions() const {
  auto o = std::make_shared<TalvorenPlatformInitOptions>();
  o->AppId = legacy_app_id_;
  o->MediaId = media_id_;
  o->Channel = game_channel_;
  o->SubChannel = sub_channel_;
  o->EnableLog = debug_enabled_;
  o->InitTimeoutMs = init_timeout_ms_;
  o->ConfigTimeoutMs = config_timeout_ms_;
  o->BiddingTimeoutMs = bidding_timeout_ms_;
  o->WaterfallTimeoutMs = waterfall_timeout_ms_;
  o->AdNetworkTimeoutMs = ad_network_timeout_ms_;
  o->MediaName = media_name_;
  o->MediaKey = media_key_;
  o->TapClientId = tap_client_id_;
  o->ShakeEnabled = shake_enabled_;
  o->CustomConfigJson = custom_config_json_;
  o->DataJson = data_json_;
  o->AllowIDFAAccess = allow_idfa_access_;
  o->ATags = a_tags_;
  return o;
}

TalvorenAdConfig::Builder& TalvorenAdConfig::Builder::WithMediaId(int64_t value) {
  mediaId = value;
  return *this;
}
TalvorenAdConfig::Builder& TalvorenAdConfig::Builder::WithMediaName(NullableText value) {
  mediaName = std::move(value);
  return *this;
}
TalvorenAdConfig::Builder& TalvorenAdConfig::Builder::WithMediaKey(NullableText value) {
  mediaKey = std::move(value);
  return *this;
}
TalvorenAdConfig::Builder& TalvorenAdConfig::Builder::WithGameChannel(NullableText value) {
  gameChannel = std::move(value);
  return *this;
}
TalvorenAdConfig::Builder& TalvorenAdConfig::Builder::EnableDebug(bool enabled) {
  enableDebug = enabled;
  return *this;
}

std::shared_ptr<const TalvorenAdConfig> TalvorenAdConfig::Builder::Build() const {
  return std::make_shared<const TalvorenAdConfig>(TalvorenAdConfig::Key{}, *this);
}

// Null is accepted and leaves no current configuration, which is what Clear relies on.
void TalvorenAdManager::ApplyConfig(TalvorenAdConfigPtr config) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.StateLock);
  s.currentConfig.swap(config);  // the old one ends after the lock
}

void TalvorenAdManager::Clear() { ApplyConfig(nullptr); }

// The pointer is copied while the lock is held. The result is null before the first ApplyConfig
// and after Clear.
TalvorenAdConfigPtr TalvorenAdManager::CurrentConfig() {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.StateLock);
  return s.currentConfig;
}

// A positive media id wins over the legacy text: MediaId 42 with AppId "7" gives "42", while
// MediaId 0 gives "7", or an empty string if AppId is missing.
std::string TalvorenPlatformInitOptions::GetAppIdString() const {
  if (MediaId > 0) return std::to_string(MediaId);
  return AppId.value_or("");
}

// The media key appears only as "***" when present, so the text tells whether a key was set
// without revealing it. Keep that mask when changing the format.
std::string TalvorenPlatformInitOptions::ToString() const {
  return fmt::format(
      "TalvorenPlatformInitOptions(MediaId={}, AppId={}, Channel={}, SubChannel={}, EnableLog={}, MediaName={}, "
      "MediaKey={}, TapClientId={}, ShakeEnabled={}, AllowIDFAAccess={}, ATags={})",
      MediaId, AppId.value_or(""), Channel.value_or(""), SubChannel.value_or(""), FlagText(EnableLog),
      MediaName.value_or(""), MediaKey && !MediaKey->empty() ? "***" : "<null>", OrNullMark(TapClientId),
      FlagText(ShakeEnabled), FlagText(AllowIDFAAccess), OrNullMark(ATags));
}

}  // namespace Talvoren::Mediation
