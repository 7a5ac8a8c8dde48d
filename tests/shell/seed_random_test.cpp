#include "shell/seed_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using App::SeedRandom;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::vector<std::int64_t> Draw(std::int64_t seed, int count, std::int64_t lo, std::int64_t hi) {
  SeedRandom r(seed);
  std::vector<std::int64_t> out;
  for (int i = 0; i < count; ++i) out.push_back(r.RandInt(lo, hi));
  return out;
}

// Pinned: a change of the generator's constants changes these (and the key).
TEST(SeedRandom, PinnedSequences) {
  EXPECT_EQ(Draw(42, 8, 0, 100), (std::vector<std::int64_t>{58, 51, 46, 77, 42, 3, 41, 80}));
  // A negative state mirrors the results to the other side of min.
  EXPECT_EQ(Draw(-7, 4, 0, 100), (std::vector<std::int64_t>{-59, -98, -72, -34}));
}

// Large and negative seeds: the step wraps in 64 bits, so a large seed can
// step into a negative state and its results lie on the other side of min.
// The full-range bounds need the wide product of the mapping; where it would
// leave the 64-bit range the result is clamped.
TEST(SeedRandom, LargeAndNegativeSeedsFollowTheWrappingStep) {
  struct Case {
    std::int64_t seed, lo, hi;
    std::vector<std::int64_t> results;
  };
  const Case cases[] = {
      {10000000000, 0, 100, {-49, -53, -72, -67}},
      {std::int64_t{1} << 40, 0, 100, {-99, -34, -69, -32}},
      {kMax, 0, 100, {48, 13, 30, 81}},
      {kMin, 0, 100, {-99, -34, -69, -32}},
      {-1000000000000, 0, 100, {58, 37, 55, 91}},
      {kMax, kMin, kMax, {-255645696227540993, -6741052832947896321}},
      {-1000000000000, kMin, kMax, {1562960666556366847, -2228986064100392961}},
      {10000000000, kMin, kMax, {kMin, kMin}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Draw(c.seed, int(c.results.size()), c.lo, c.hi), c.results) << c.seed << " " << c.lo << " " << c.hi;
}

TEST(SeedRandom, SameSeedSameSequence) {
  EXPECT_EQ(Draw(123456789, 50, -1000, 1000), Draw(123456789, 50, -1000, 1000));
  EXPECT_NE(Draw(123456789, 50, -1000, 1000), Draw(123456790, 50, -1000, 1000));
}

TEST(SeedRandom, EqualBoundsGiveMinAndStillAdvance) {
  SeedRandom a(99), b(99);
  EXPECT_EQ(a.RandInt(5, 5), 5);
  b.RandInt(0, 1);
  EXPECT_EQ(a.seed(), b.seed());
  EXPECT_EQ(a.RandInt(0, 1000), b.RandInt(0, 1000));
}

TEST(SeedRandom, BoundsHoldInBothDirections) {
  struct Case {
    std::int64_t lo, hi;
  };
  // The last ones need the 128-bit product: (max - min) alone overflows 64 bits.
  const Case cases[] = {{0, 10}, {10, 0}, {-5, 5}, {0, 1}, {kMin, kMax}, {kMax, kMin},
                        {kMin, 0}, {-1, kMax}, {kMin + 1, kMax - 1}};
  for (const auto& c : cases) {
    // States of zero or more only: kMax's first step wraps into a positive
    // state; seeds whose step wraps negative are pinned below.
    for (std::int64_t seed : {std::int64_t{0}, std::int64_t{1}, std::int64_t{77777}, std::int64_t{2147483647},
                              kMax}) {
      SeedRandom r(seed);
      bool sawHigh = false;
      for (int i = 0; i < 2000; ++i) {
        const std::int64_t v = r.RandInt(c.lo, c.hi);
        if (c.hi > c.lo) {
          ASSERT_GE(v, c.lo);
          ASSERT_LT(v, c.hi);
        } else {
          ASSERT_GT(v, c.hi);
          ASSERT_LE(v, c.lo);
        }
        if (c.lo == 10 && v == 10) sawHigh = true;
      }
      if (c.lo == 10 && c.hi == 0) {
        EXPECT_TRUE(sawHigh);
      }
    }
  }
}

TEST(SeedRandom, FullRangeSpreadsAcrossIt) {
  SeedRandom r(2024);
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    const std::int64_t v = r.RandInt(kMin, kMax);
    negative |= v < kMin / 2;
    positive |= v > kMax / 2;
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

TEST(SeedRandom, NegativeStateClampsInsteadOfWrapping) {
  SeedRandom r(-7);
  for (int i = 0; i < 100; ++i) {
    const std::int64_t v = r.RandInt(kMin + 10, kMax);
    EXPECT_LE(v, kMin + 10);  // mirrored below min, clamped at the 64-bit floor
  }
}

}  // namespace
