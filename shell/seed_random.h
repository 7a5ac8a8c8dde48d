#pragma once
// A small seeded generator for scripts (the recurrence of the script key
// builder). Not guarded: one generator belongs to one thread.
#include <cstdint>

namespace App {

class SeedRandom {
 public:
  explicit SeedRandom(std::int64_t seed) : seed_(seed) {}

  // Advances one step and maps the state between min and max: for a state of
  // zero or more, [min, max) when max > min, min when equal, (max, min] when
  // max < min. A negative state (from a negative seed, or a large one whose
  // wrapping step turns negative) mirrors the result to the other side of
  // min. The product is formed in 128 bits and the result clamped to the
  // 64-bit range, which only changes results that would overflow.
  std::int64_t RandInt(std::int64_t min, std::int64_t max);

  std::int64_t seed() const { return seed_; }

 private:
  std::int64_t rand();

  std::int64_t seed_;
};

}  // namespace App
