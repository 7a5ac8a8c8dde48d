#pragma once
// The engine's shared random generator (xorshift128). Runs are repeatable:
// the state starts from a fixed seed unless InitState sets one. Main thread
// only.
#include <cstdint>

namespace platform::engine {

class Random {
 public:
  static void InitState(int seed);
  // [min, max) for integers; min when max <= min.
  static int Range(int minInclusive, int maxExclusive);
  // [min, max] for floats.
  static float Range(float minInclusive, float maxInclusive);
  // [0, 1].
  static float value();
};

}  // namespace platform::engine
