// The packer's bundles.json and index.json: any text is read or refused with
// a PackError; a read bundles.json goes through the dependency check.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/pack.h"

using korvane::pack::PackError;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    korvane::pack::CheckIndexText(text);
  } catch (const PackError&) {
  }
  try {
    std::map<std::string, std::vector<std::string>> graph;
    for (auto& b : korvane::pack::ParseBundlesConfig(text)) graph[b.name] = b.dependencies;
    korvane::pack::CheckNoCycle(graph);
  } catch (const PackError&) {
  }
  return 0;
}
