/*
 * Integer and float draws advance one shared state, so the order of calls decides the results.
 */
#include "platform/engine/random.h"

namespace platform::engine {

namespace {

struct State {
  uint32_t x, y, z, w;
};

State Seeded(uint32_t seed) {
  // Spread the seed over the four words (the usual linear step).
  State s;
  s.x = seed;
  s.y = s.x * 1812433253u + 1;
  s.z = s.y * 1812433253u + 1;
  s.w = s.z * 1812433253u + 1;
  return s;
}

State& S() {
  static State s = Seeded(0x4b6f7276u);
  return s;
}

uint32_t Next() {
  auto& s = S();
  uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}

}  // namespace

void Random::InitState(int seed) { S() = Seeded(uint32_t(seed)); }

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without drawing, leaving the sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Needs 64 bits: the full int range spans 4294967295.
  uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
  return int(int64_t(minInclusive) + int64_t(Next() % span));
}

// Keeps 23 bits and divides by their maximum, so 0 and 1 can both occur.
float Random::value() { return float(Next() & 0x7fffffu) / float(0x7fffffu); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace platform::engine
