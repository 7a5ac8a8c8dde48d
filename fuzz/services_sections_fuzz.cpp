// The services' sections of the simulation file on arbitrary bytes: each is
// read in full or refused with a SimulationError, never anything else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/android_side.h"
#include "platform/java/simulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto file = platform::java::SimulationFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    host::SimulatedAndroid android(file);
  } catch (const platform::java::SimulationError&) {
  }
  return 0;
}
