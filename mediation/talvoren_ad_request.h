#pragma once
// A load of an ad: the placement's space id and optional parameters for the
// ad library, made only by TalvorenAdRequest::Builder; and the matching show
// options. Both turn into ordered payloads that the bridge sends as JSON.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "mediation/talvoren_types.h"

namespace Talvoren::Mediation {

struct Internal;

// One payload value; the alternative is its exact type. None is skipped by
// the bridge.
using TalvorenBridgeValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

// Runtime-internal: text keys (compared exactly) to values, in the order the
// keys were first added.
class TalvorenBridgePayload {
 public:
  using Entry = std::pair<std::string, TalvorenBridgeValue>;

  // Adds the key at the end, or replaces the value of a key already there.
  void Set(std::string key, TalvorenBridgeValue value);
  const TalvorenBridgeValue* Find(std::string_view key) const;
  const std::vector<Entry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};

class TalvorenAdRequest final {
 public:
  class Builder;

  int64_t SpaceId() const { return space_id_; }
  const NullableText& Extra1() const { return extra1_; }
  const NullableText& UserId() const { return user_id_; }
  const NullableText& RewardName() const { return reward_name_; }
  std::optional<int32_t> RewardAmount() const { return reward_amount_; }
  const NullableText& Query() const { return query_; }
  std::optional<int32_t> ExpressViewWidth() const { return express_view_width_; }
  std::optional<int32_t> ExpressViewHeight() const { return express_view_height_; }
  std::optional<int32_t> ExpressImageWidth() const { return express_image_width_; }
  std::optional<int32_t> ExpressImageHeight() const { return express_image_height_; }
  std::optional<int64_t> MinaId() const { return mina_id_; }
  std::optional<int32_t> SlideInterval() const { return slide_interval_; }

 private:
  friend struct Internal;
  friend class Builder;
  struct Key {};

 public:
  TalvorenAdRequest(Key, const Builder& b);

 private:
  // Runtime-internal: "space_id" always; texts only when neither none nor
  // empty; numbers only when set (0 is sent).
  TalvorenBridgePayload ToBridgePayload() const;

  int64_t space_id_;
  NullableText extra1_;
  NullableText user_id_;
  NullableText reward_name_;
  std::optional<int32_t> reward_amount_;
  NullableText query_;
  std::optional<int32_t> express_view_width_;
  std::optional<int32_t> express_view_height_;
  std::optional<int32_t> express_image_width_;
  std::optional<int32_t> express_image_height_;
  std::optional<int64_t> mina_id_;
  std::optional<int32_t> slide_interval_;
};

class TalvorenAdRequest::Builder final {
 public:
  Builder() = default;

  // A value not above zero: ArgumentOutOfRangeError ("value", "SpaceId must
  // be greater than zero."), and the builder keeps its earlier space id.
  Builder& WithSpaceId(int64_t value);
  // A space id never set: InvalidOperationError. Requests do not follow
  // later changes of the builder.
  std::shared_ptr<const TalvorenAdRequest> Build() const;

 private:
  friend class TalvorenAdRequest;
  friend struct Internal;
  // Runtime-internal fields; only the space id has a setter.
  struct Fields {
    int64_t spaceId = 0;
    NullableText extra1;
    NullableText userId;
    NullableText rewardName;
    std::optional<int32_t> rewardAmount;
    NullableText query;
    std::optional<int32_t> expressViewWidth;
    std::optional<int32_t> expressViewHeight;
    std::optional<int32_t> expressImageWidth;
    std::optional<int32_t> expressImageHeight;
    std::optional<int64_t> minaId;
    std::optional<int32_t> slideInterval;
  };
  Fields f;
};

using TalvorenAdRequestPtr = std::shared_ptr<const TalvorenAdRequest>;

enum class TalvorenBannerAlignment : int32_t { Top = 0, Bottom = 1 };

class TalvorenAdShowOptions final {
 public:
  TalvorenAdShowOptions(TalvorenBannerAlignment alignment, int32_t offset)
      : banner_alignment_(alignment), banner_offset_(offset) {}
  TalvorenBannerAlignment BannerAlignment() const { return banner_alignment_; }
  int32_t BannerOffset() const { return banner_offset_; }

 private:
  friend struct Internal;
  // Runtime-internal: "banner_baseline" (the alignment's number), then
  // "banner_offset", both 32-bit.
  TalvorenBridgePayload ToBridgePayload() const;

  TalvorenBannerAlignment banner_alignment_;
  int32_t banner_offset_;
};

}  // namespace Talvoren::Mediation
