/*
 * Settles absent input once, while a record is being built, so that later readers find a usable
 * id, error code and reward text. Optional details such as an error's adapter stay absent and are
 * only blanked when printed.
 */
#include "mediation/talvoren_records.h"

#include <random>

namespace Talvoren::Mediation {
namespace {

// A random (version 4) GUID's 32 digits, lower-case, without hyphens or
// braces.
std::string NewGuidN() {
  // Each thread seeds its own generator once, so concurrent calls share no state and need no lock.
  thread_local std::mt19937_64 gen{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(32, '0');
  uint64_t parts[2] = {gen(), gen()};
  // Digits 0-15 come from parts[0], 16-31 from parts[1], lowest four bits first: i = 17 takes bits
  // 4 to 7 of parts[1].
  for (int i = 0; i < 32; ++i) out[i] = kHex[(parts[i / 16] >> ((i % 16) * 4)) & 0xF];
  out[12] = '4';                         // the version
  // Keeps the two low random bits: 2 gives 8 | 2 = 10, written as 'a'.
  out[16] = kHex[8 | (parts[1] & 0x3)];  // the variant: 8, 9, a or b
  return out;
}

}  // namespace

TalvorenPlatformAdHandle::TalvorenPlatformAdHandle(Key, NullableText debugId) {
  // Must precede the move, since dereferencing an empty optional is undefined.
  if (!debugId) throw ArgumentNullError("debugId");
  debug_id_ = std::move(*debugId);
}

std::shared_ptr<const TalvorenPlatformAdHandle> TalvorenPlatformAdHandle::FromNative(const NullableText& handleId) {
  return std::make_shared<const TalvorenPlatformAdHandle>(Key{},
                                                          handleId && !handleId->empty() ? *handleId : NewGuidN());
}

std::string TalvorenPlatformAdHandle::ToString() const { return "TalvorenPlatformAdHandle(DebugId=" + debug_id_ + ")"; }

// An omitted message stays absent here, whereas TalvorenError turns it into empty text.
std::shared_ptr<const TalvorenInitResult> TalvorenInitResult::Ok(NullableText message) {
  return std::make_shared<const TalvorenInitResult>(Key{}, true, std::move(message));
}

std::shared_ptr<const TalvorenInitResult> TalvorenInitResult::AlreadyInitialized() {
  return Ok(std::string("already_initialized"));
}

TalvorenError::TalvorenError(NullableText code, NullableText message, NullableText adapter, NullableText network)
    : code_(code && !code->empty() ? std::move(*code) : TalvorenErrorCodes::Unknown),
      message_(message ? std::move(*message) : std::string()),
      adapter_(std::move(adapter)),
      network_(std::move(network)) {}

std::string TalvorenError::ToString() const {
  return "TalvorenError(Code=" + code_ + ", Message=" + message_ + ", Adapter=" + adapter_.value_or("") +
         ", Network=" + network_.value_or("") + ")";
}

// Amount and code pass through unchanged; an absent text can no longer be told from an empty one.
TalvorenRewardVerificationEventArgs::TalvorenRewardVerificationEventArgs(Key, bool isVerified, int32_t rewardAmount,
                                                                         NullableText rewardName, int32_t code,
                                                                         NullableText message)
    : is_verified_(isVerified),
      reward_amount_(rewardAmount),
      reward_name_(rewardName.value_or("")),
      code_(code),
      message_(message.value_or("")) {}

}  // namespace Talvoren::Mediation
