/*
 * Builds immutable ad requests and flattens requests and show options into key-value payloads for
 * the bridge. The space id is checked both when set and when building, so Build returns no request
 * without a positive one. Optional values that are not set are left out of the payload instead of
 * being sent as blanks.
 */
#include "mediation/talvoren_ad_request.h"

namespace Talvoren::Mediation {
namespace {

// An empty text is dropped just like a missing one, so the payload's reader cannot tell them
// apart.
void AddText(TalvorenBridgePayload& p, const char* key, const NullableText& t) {
  if (t && !t->empty()) p.Set(key, *t);
}

// Only an unset number is skipped; a reward amount of 0 is still sent.
template <class T>
void AddNumber(TalvorenBridgePayload& p, const char* key, const std::optional<T>& n) {
  if (n) p.Set(key, *n);
}

}  // namespace

// Keeps one entry per key, at its first position: setting a=1, b=2, a=3 leaves a=3, b=2.
void TalvorenBridgePayload::Set(std::string key, TalvorenBridgeValue value) {
  for (auto& [k, v] : entries_)
    if (k == key) {
      v = std::move(value);
      return;
    }
  entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer refers to the stored value, so it must not outlive the payload, and a later Set of
// that key changes what it shows.
const TalvorenBridgeValue* TalvorenBridgePayload::Find(std::string_view key) const {
  for (auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

TalvorenAdRequest::TalvorenAdRequest(Key, const Builder& builder)
    : space_id_(builder.f.spaceId),
      extra1_(builder.f.extra1),
      user_id_(builder.f.userId),
      reward_name_(builder.f.rewardName),
      reward_amount_(builder.f.rewardAmount),
      query_(builder.f.query),
      express_view_width_(builder.f.expressViewWidth),
      express_view_height_(builder.f.expressViewHeight),
      express_image_width_(builder.f.expressImageWidth),
      express_image_height_(builder.f.expressImageHeight),
      mina_id_(builder.f.minaId),
      slide_interval_(builder.f.slideInterval) {}

TalvorenBridgePayload TalvorenAdRequest::ToBridgePayload() const {
  TalvorenBridgePayload p;
  p.Set("space_id", space_id_);
  AddText(p, "extra1", extra1_);
  AddText(p, "user_id", user_id_);
  AddText(p, "reward_name", reward_name_);
  AddNumber(p, "reward_amount", reward_amount_);
  AddText(p, "query", query_);
  AddNumber(p, "express_width", express_view_width_);
  AddNumber(p, "express_height", express_view_height_);
  AddNumber(p, "express_image_width", express_image_width_);
  AddNumber(p, "express_image_height", express_image_height_);
  AddNumber(p, "mina_id", mina_id_);
  AddNumber(p, "slide_internal", slide_interval_);  // the library's spelling
  return p;
}

TalvorenAdRequest::Builder& TalvorenAdRequest::Builder::WithSpaceId(int64_t value) {
  // Throws before storing, so a rejected value leaves the earlier id in place.
  if (value <= 0) throw ArgumentOutOfRangeError("value", "SpaceId must be greater than zero.");
  f.spaceId = value;
  return *this;
}

std::shared_ptr<const TalvorenAdRequest> TalvorenAdRequest::Builder::Build() const {
  // Catches a builder that was never given an id, which the check in WithSpaceId cannot see.
  if (f.spaceId <= 0)
    throw InvalidOperationError("SpaceId must be set to a value greater than zero before building the request.");
  return std::make_shared<const TalvorenAdRequest>(TalvorenAdRequest::Key{}, *this);
}

TalvorenBridgePayload TalvorenAdShowOptions::ToBridgePayload() const {
  TalvorenBridgePayload p;
  // The alignment travels as its integer value, so renumbering the alignments would change the
  // payload.
  p.Set("banner_baseline", int32_t(banner_alignment_));
  p.Set("banner_offset", banner_offset_);
  return p;
}

}  // namespace Talvoren::Mediation
