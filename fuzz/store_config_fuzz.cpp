// The store's configuration file "json/sdk/TapTap.json" as a bundle hands it
// over: parsed, then its start-up settings read.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "services/c_tap_tap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Korvane::SDK::CTapTap;
  try {
    auto config = CTapTap::ParseConfig(std::string_view(reinterpret_cast<const char*>(data), size), "TapTap.json");
    (void)CTapTap::CoreOptionsOf(*config);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
