// Ad requests: the builder's checks, independence from the builder, and the
// payload rules; show options' payload.
#include <gtest/gtest.h>

#include "mediation/internal.h"

namespace {

using namespace Talvoren::Mediation;
using Builder = TalvorenAdRequest::Builder;

TEST(TalvorenAdRequest, SpaceIdChecks) {
  for (int64_t bad : {int64_t(0), int64_t(-1), INT64_MIN}) {
    Builder b;
    try {
      b.WithSpaceId(bad);
      FAIL() << bad;
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.paramName(), "value");
      EXPECT_STREQ(e.what(), "SpaceId must be greater than zero.");
    }
    try {
      b.Build();
      FAIL() << "built without a space id";
    } catch (const InvalidOperationError& e) {
      EXPECT_STREQ(e.what(), "SpaceId must be set to a value greater than zero before building the request.");
    }
  }
  Builder b;
  b.WithSpaceId(5);
  EXPECT_THROW(b.WithSpaceId(0), ArgumentOutOfRangeError);
  EXPECT_EQ(b.Build()->SpaceId(), 5);  // the earlier id stays
  auto first = b.Build();
  b.WithSpaceId(6);
  EXPECT_EQ(first->SpaceId(), 5);
  EXPECT_EQ(b.Build()->SpaceId(), 6);
}

TEST(TalvorenAdRequest, PayloadHoldsTheSpaceIdAloneForEveryRequestBuiltHere) {
  auto r = Builder().WithSpaceId(1001).Build();
  auto p = Internal::ToBridgePayload(*r);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p.entries()[0].first, "space_id");
  EXPECT_EQ(p.entries()[0].second, TalvorenBridgeValue(int64_t(1001)));
}

TEST(TalvorenAdRequest, PayloadLeavesOutEmptyTextsAndUnsetNumbersAndKeepsZero) {
  Builder b;
  b.WithSpaceId(7);
  auto& f = Internal::Fields(b);
  f.extra1 = "";
  f.userId = "u1";
  f.rewardName = std::nullopt;
  f.rewardAmount = 0;
  f.query = "q";
  f.expressViewHeight = 300;
  f.expressImageWidth = 0;
  f.minaId = int64_t(1) << 40;
  f.slideInterval = 3;
  auto p = Internal::ToBridgePayload(*b.Build());
  std::vector<std::pair<std::string, TalvorenBridgeValue>> want = {
      {"space_id", int64_t(7)},      {"user_id", std::string("u1")},   {"reward_amount", int32_t(0)},
      {"query", std::string("q")},   {"express_height", int32_t(300)}, {"express_image_width", int32_t(0)},
      {"mina_id", int64_t(1) << 40}, {"slide_internal", int32_t(3)},
  };
  EXPECT_EQ(p.entries(), want);
}

TEST(TalvorenAdShowOptions, PayloadIsAlignmentThenOffset) {
  auto p = Internal::ToBridgePayload(TalvorenAdShowOptions(TalvorenBannerAlignment::Bottom, -20));
  std::vector<std::pair<std::string, TalvorenBridgeValue>> want = {{"banner_baseline", int32_t(1)},
                                                                   {"banner_offset", int32_t(-20)}};
  EXPECT_EQ(p.entries(), want);
}

}  // namespace
