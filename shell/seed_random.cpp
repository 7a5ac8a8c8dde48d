#include "shell/seed_random.h"

#include <limits>

#include "shell/script_cipher_constants.h"

namespace App {

std::int64_t SeedRandom::rand() {
  seed_ = script_cipher::Step(seed_);
  return seed_;
}

std::int64_t SeedRandom::RandInt(std::int64_t min, std::int64_t max) {
  // In 128 bits: s * (max - min) needs up to 95 bits, and the difference
  // itself up to 65.
  using Wide = __int128;
  const Wide s = rand();
  const Wide result = Wide{min} + s * (Wide{max} - Wide{min}) / script_cipher::kModulus;
  if (result < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  if (result > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(result);
}

}  // namespace App
