#include <cstdint>

#include "platform/lua/registry.h"
#include "shell/seed_random.h"
#include "shell/wrap_shell_basics.h"

namespace App {

void WrapSeedRandom(platform::lua::Registry& r) {
  r.cls<SeedRandom>("App.SeedRandom")
      .summary("A seeded random number generator: the same seed gives the same sequence.")
      .ctor<std::int64_t>().method("RandInt", &SeedRandom::RandInt);
}

}  // namespace App
