#pragma once
// Records that cross the platform bridge or reach the runtime's callers: the
// opaque ad handle, the start-up result, the error of every failure callback
// and the reward verification. All immutable and shared by reference.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "mediation/talvoren_types.h"

namespace Talvoren::Mediation {

struct Internal;

class TalvorenPlatformAdHandle final {
 public:
  // The id the ad library returned for the loaded ad: the key of the event
  // router and of the bridge's pending loads. Never null.
  const std::string& DebugId() const { return debug_id_; }
  // "TalvorenPlatformAdHandle(DebugId=" + DebugId + ")".
  std::string ToString() const;

 private:
  friend struct Internal;
  struct Key {};

 public:
  // Made inside the runtime (Internal::MakeHandle / FromNative). A null id
  // is an ArgumentNullError naming "debugId"; an empty one is kept.
  TalvorenPlatformAdHandle(Key, NullableText debugId);

 private:
  // A null or empty id becomes a fresh random 32-digit lower-case hex id.
  static std::shared_ptr<const TalvorenPlatformAdHandle> FromNative(const NullableText& handleId);

  std::string debug_id_;
};

class TalvorenInitResult final {
 public:
  static std::shared_ptr<const TalvorenInitResult> Ok(NullableText message = std::nullopt);
  static std::shared_ptr<const TalvorenInitResult> AlreadyInitialized();

  bool Success() const { return success_; }
  const NullableText& Message() const { return message_; }
  // No text form of its own: the full type name, whatever the fields hold.
  std::string ToString() const { return "Talvoren.Mediation.TalvorenInitResult"; }

 private:
  struct Key {};

 public:
  TalvorenInitResult(Key, bool success, NullableText message) : success_(success), message_(std::move(message)) {}

 private:
  bool success_;
  NullableText message_;
};

class TalvorenError final {
 public:
  // A missing or empty code becomes "unknown", a missing message the empty
  // text; adapter and network are kept as given.
  TalvorenError(NullableText code, NullableText message, NullableText adapter = std::nullopt,
                NullableText network = std::nullopt);

  const std::string& Code() const { return code_; }
  const std::string& Message() const { return message_; }
  const NullableText& Adapter() const { return adapter_; }
  const NullableText& Network() const { return network_; }

  // "TalvorenError(Code=c, Message=m, Adapter=a, Network=n)", a missing
  // adapter or network giving nothing.
  std::string ToString() const;

 private:
  std::string code_;
  std::string message_;
  NullableText adapter_;
  NullableText network_;
};

// Every error code of the runtime, with the fixed messages. Errors made
// without a code get "unknown"; the library's own codes pass unchanged.
namespace TalvorenErrorCodes {
inline constexpr const char* InvalidConfig = "invalid_config";
inline constexpr const char* BridgeError = "bridge_error";
inline constexpr const char* InvalidRequest = "invalid_request";
inline constexpr const char* InvalidSpaceId = "invalid_space_id";
inline constexpr const char* AndroidInvalidOptions = "android_invalid_options";
inline constexpr const char* AndroidInitFailed = "android_init_failed";
inline constexpr const char* AndroidError = "android_error";
inline constexpr const char* AndroidException = "android_exception";
inline constexpr const char* UnsupportedType = "unsupported_type";
inline constexpr const char* InvalidHandle = "invalid_handle";
inline constexpr const char* Unknown = "unknown";
}  // namespace TalvorenErrorCodes

namespace TalvorenErrorMessages {
inline constexpr const char* ConfigMissing = "TalvorenAdConfig cannot be null";
inline constexpr const char* ConfigNotMapped = "Failed to map TalvorenAdConfig to native options";
inline constexpr const char* InitializationFailed = "Initialization failed";
inline constexpr const char* RequestMissing = "TalvorenAdRequest cannot be null";
inline constexpr const char* SpaceIdNotPositive = "TalvorenAdRequest.SpaceId must be greater than zero";
inline constexpr const char* OptionsMissing = "Initialization options cannot be null";
inline constexpr const char* BridgeRequestMissing = "Request cannot be null";
inline constexpr const char* UnsupportedAdType = "Unsupported ad type: {0}";  // {0}: the type's name
inline constexpr const char* NullHandle = "Bridge returned null handle";
}  // namespace TalvorenErrorMessages

class TalvorenRewardVerificationEventArgs final {
 public:
  bool IsVerified() const { return is_verified_; }
  int32_t RewardAmount() const { return reward_amount_; }
  const std::string& RewardName() const { return reward_name_; }  // empty for none
  int32_t Code() const { return code_; }
  const std::string& Message() const { return message_; }  // empty for none

 private:
  friend struct Internal;
  struct Key {};

 public:
  // Made inside the runtime (Internal::MakeRewardArgs).
  TalvorenRewardVerificationEventArgs(Key, bool isVerified, int32_t rewardAmount, NullableText rewardName, int32_t code,
                                      NullableText message);

 private:
  bool is_verified_;
  int32_t reward_amount_;
  std::string reward_name_;
  int32_t code_;
  std::string message_;
};

using TalvorenPlatformAdHandlePtr = std::shared_ptr<const TalvorenPlatformAdHandle>;
using TalvorenInitResultPtr = std::shared_ptr<const TalvorenInitResult>;
using TalvorenErrorPtr = std::shared_ptr<const TalvorenError>;
using TalvorenRewardVerificationEventArgsPtr = std::shared_ptr<const TalvorenRewardVerificationEventArgs>;

// Callbacks of the runtime; each may be empty, and an answer for an empty one
// is dropped.
using InitSuccessCallback = std::function<void(TalvorenInitResultPtr)>;
using ErrorCallback = std::function<void(TalvorenErrorPtr)>;
using AdHandleCallback = std::function<void(TalvorenPlatformAdHandlePtr)>;

}  // namespace Talvoren::Mediation
