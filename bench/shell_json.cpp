// Reading the resource-name map: ManualJsonSerializer::Deserialize of a
// 100,000-entry res2ab text against RapidJSON parsing the same text into a
// map. Goal: at most 1.5x RapidJSON's time.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>
#include <unordered_map>

#include "shell/manual_json_serializer.h"

namespace {

constexpr int kEntries = 100000;

const std::string& Res2Ab() {
  static const std::string text = [] {
    App::TextMap map;
    for (int i = 0; i < kEntries; ++i) {
      const std::string folder = "folder" + std::to_string(i % 97);
      map.Set("prefabs/" + folder + "/item_" + std::to_string(i) + ".prefab",
              "assets/prefabs/" + folder + ".ab");
    }
    return App::ManualJsonSerializer::Serialize(map);
  }();
  return text;
}

void BM_ManualJson_Deserialize(benchmark::State& state) {
  const std::string& text = Res2Ab();
  for (auto _ : state) {
    App::TextMap map = App::ManualJsonSerializer::Deserialize(text);
    if (map.size() != kEntries) state.SkipWithError("wrong entry count");
    benchmark::DoNotOptimize(map);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RapidJson_ParseIntoMap(benchmark::State& state) {
  const std::string& text = Res2Ab();
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    std::unordered_map<std::string, std::string> map;
    map.reserve(doc.MemberCount());
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
      map.insert_or_assign(std::string(it->name.GetString(), it->name.GetStringLength()),
                           std::string(it->value.GetString(), it->value.GetStringLength()));
    }
    if (map.size() != kEntries) state.SkipWithError("wrong entry count");
    benchmark::DoNotOptimize(map);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_ManualJson_Deserialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJson_ParseIntoMap)->Unit(benchmark::kMillisecond);

}  // namespace
