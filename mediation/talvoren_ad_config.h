#pragma once
// The ad runtime's start-up configuration: the media's identity, its
// channel, a debug flag, the library's timeouts and a few options. Immutable,
// made only by TalvorenAdConfig::Builder; nothing here checks the values.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "mediation/talvoren_types.h"

namespace Talvoren::Mediation {

struct Internal;
struct TalvorenPlatformInitOptions;
class TalvorenAdNative;

class TalvorenAdConfig final {
 public:
  class Builder;

  int64_t MediaId() const { return media_id_; }
  const NullableText& MediaName() const { return media_name_; }
  const NullableText& MediaKey() const { return media_key_; }
  const std::string& GameChannel() const { return game_channel_; }  // never empty
  const NullableText& SubChannel() const { return sub_channel_; }
  bool DebugEnabled() const { return debug_enabled_; }
  int32_t InitTimeoutMs() const { return init_timeout_ms_; }
  int32_t ConfigTimeoutMs() const { return config_timeout_ms_; }
  int32_t BiddingTimeoutMs() const { return bidding_timeout_ms_; }
  int32_t WaterfallTimeoutMs() const { return waterfall_timeout_ms_; }
  int32_t AdNetworkTimeoutMs() const { return ad_network_timeout_ms_; }
  const NullableText& TapClientId() const { return tap_client_id_; }
  bool ShakeEnabled() const { return shake_enabled_; }
  const NullableText& CustomConfigJson() const { return custom_config_json_; }
  const NullableText& DataJson() const { return data_json_; }
  bool AllowIDFAAccess() const { return allow_idfa_access_; }
  const NullableText& ATags() const { return a_tags_; }

  // "TalvorenAdConfig(MediaId=…, MediaName=…, GameChannel=…, SubChannel=…,
  // DebugEnabled=True|False, TapClientId=…|<null>, ShakeEnabled=True|False)";
  // never the media key, the timeouts or the JSON texts.
  std::string ToString() const;

 private:
  friend struct Internal;
  friend class Builder;
  struct Key {};

 public:
  TalvorenAdConfig(Key, const Builder& b);

 private:
  // Every field copied into a new options record (runtime-internal).
  std::shared_ptr<TalvorenPlatformInitOptions> ToPlatformOptions() const;

  int64_t media_id_;
  NullableText media_name_;
  NullableText media_key_;
  std::string game_channel_;
  NullableText sub_channel_;
  bool debug_enabled_;
  int32_t init_timeout_ms_;
  int32_t config_timeout_ms_;
  int32_t bidding_timeout_ms_;
  int32_t waterfall_timeout_ms_;
  int32_t ad_network_timeout_ms_;
  NullableText tap_client_id_;
  bool shake_enabled_;
  NullableText custom_config_json_;
  NullableText data_json_;
  bool allow_idfa_access_;
  NullableText a_tags_;
  NullableText legacy_app_id_;  // readable inside the runtime only
};

// Setters store their argument unchanged and return the builder. Not shared
// between threads.
class TalvorenAdConfig::Builder final {
 public:
  Builder() = default;

  Builder& WithMediaId(int64_t value);
  Builder& WithMediaName(NullableText value);
  Builder& WithMediaKey(NullableText value);
  // None or empty becomes "default" when building.
  Builder& WithGameChannel(NullableText value);
  Builder& EnableDebug(bool enabled);

  // A new configuration from the current values; never fails. Later setter
  // calls do not touch configurations already built.
  std::shared_ptr<const TalvorenAdConfig> Build() const;

 private:
  friend class TalvorenAdConfig;
  int64_t mediaId = 0;
  NullableText mediaName = std::string("Ostrel Talvoren Demo");
  NullableText mediaKey;
  NullableText gameChannel = std::string("default");
  NullableText subChannel;
  bool enableDebug = true;
  int32_t initTimeoutMs = 5000;
  int32_t configTimeoutMs = 35000;
  int32_t biddingTimeoutMs = 0;
  int32_t waterfallTimeoutMs = 0;
  int32_t adNetworkTimeoutMs = 0;
  NullableText tapClientId;
  bool shakeEnabled = true;
  NullableText customConfigJson;
  NullableText dataJson;
  NullableText legacyAppId;
  bool allowIDFAAccess = true;
  NullableText aTags;
};

using TalvorenAdConfigPtr = std::shared_ptr<const TalvorenAdConfig>;

// Holder of the configuration of the last start that reached the bridge,
// and the ad-loader factory.
class TalvorenAdManager final {
 public:
  TalvorenAdManager() = delete;

  // A new loader bound to the runtime's one bridge. Neither this nor loading
  // asks whether the runtime was started.
  static std::shared_ptr<TalvorenAdNative> CreateAdNative();

 private:
  friend struct Internal;
  // Under StateLock, held for the one assignment; any thread.
  static void ApplyConfig(TalvorenAdConfigPtr config);
  static void Clear();
  static TalvorenAdConfigPtr CurrentConfig();
};

}  // namespace Talvoren::Mediation
