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
  // max < min. A negative state (from a negative seed) mirrors the result to
  // the other side of min, clamped to the 64-bit range.
  std::int64_t RandInt(std::int64_t min, std::int64_t max);

  std::int64_t seed() const { return seed_; }

 private:
  std::int64_t rand();

  std::int64_t seed_;
};

}  // namespace App
