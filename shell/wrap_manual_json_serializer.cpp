#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/registry.h"
#include "shell/manual_json_serializer.h"
#include "shell/wrap_shell_basics.h"
#include "shell/wrap_text_map.h"

namespace App {
namespace {

TextMap SortedByKey(const TextMap& map) {
  std::vector<const TextMap::value_type*> pairs;
  pairs.reserve(map.size());
  for (const auto& pair : map) pairs.push_back(&pair);
  // std::string compares as unsigned bytes (char_traits<char>::compare).
  std::sort(pairs.begin(), pairs.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  TextMap sorted;
  sorted.reserve(pairs.size());
  for (const auto* pair : pairs) sorted.Set(pair->first, pair->second);
  return sorted;
}

}  // namespace

void WrapManualJsonSerializer(platform::lua::Registry& r) {
  r.cls<ManualJsonSerializer>("App.ManualJsonSerializer")
      .summary("Writes and reads maps of texts as flat JSON objects.")
      .ctor<>()
      // nil writes "{}" like an empty map. A Lua table has no order of its
      // own (and its traversal changes from one state to the next), so its
      // pairs are written sorted by key bytes: the same table gives the same
      // text on every run.
      .staticMethod("Serialize",
                    [](std::optional<TextMap> dictionary) {
                      return dictionary ? ManualJsonSerializer::Serialize(SortedByKey(*dictionary))
                                        : std::string("{}");
                    })
      .staticMethod("Deserialize", [](std::string_view json) { return ManualJsonSerializer::Deserialize(json); });
}

}  // namespace App
