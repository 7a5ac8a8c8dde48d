// The packer's resource-name map: every pair of names it accepts must come
// back unchanged through the shell's flat JSON reader.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/manual_json_serializer.h"
#include "tools/pack/flat_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<std::pair<std::string, std::string>> pairs;
  std::set<std::string> keys;
  while (in.remaining_bytes() > 0 && pairs.size() < 64) {
    std::string key = in.ConsumeRandomLengthString(64);
    std::string value = in.ConsumeRandomLengthString(64);
    if (!korvane::pack::FlatTextProblem(key, true).empty()) continue;
    if (!korvane::pack::FlatTextProblem(value, false).empty()) continue;
    // A repeated key is skipped because two pairs under one key could not both be matched against
    // the map read back. insert copies the key, so it is still whole for the move below.
    if (!keys.insert(key).second) continue;
    pairs.emplace_back(std::move(key), std::move(value));
  }
  App::TextMap read = App::ManualJsonSerializer::Deserialize(korvane::pack::WriteFlatMap(pairs));
  if (read.size() != pairs.size()) std::abort();
  size_t i = 0;
  for (const auto& [k, v] : read) {
    // Position counts as well as content: entry i read must be pair i written, so a reader that
    // sorted its keys would abort here.
    if (k != pairs[i].first || v != pairs[i].second) std::abort();
    ++i;
  }
  return 0;
}
