// The simulation file reader on arbitrary bytes: it either parses or refuses
// with a SimulationError, whatever parses can be walked, and the ad
// library's section reader either reads or refuses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/java/ad_library.h"
#include "platform/java/simulation.h"

namespace {

void Walk(const platform::java::SimValue& v, int depth) {
  if (depth > 64) return;
  if (v.IsObject())
    for (auto& [k, m] : v.AsObject("v")) Walk(m, depth + 1);
  else if (v.IsArray())
    for (auto& m : v.AsArray("v")) Walk(m, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto f = platform::java::SimulationFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (auto& [name, line] : f.Sections()) Walk(*f.Section(name), 0);
    platform::java::AdLibrarySettings::FromSection(f.Section("ads"));
  } catch (const platform::java::SimulationError&) {
  }
  return 0;
}
