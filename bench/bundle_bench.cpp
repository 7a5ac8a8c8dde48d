// Asset lookup in a loaded bundle of about 1000 entries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/bundle.h"
#include "tools/pack/bundle_writer.h"

using namespace platform::engine;

namespace {

constexpr int kEntries = 1000;

std::string EntryPath(int i) {
  return "Assets/ResDev/folder" + std::to_string(i % 20) + "/item" + std::to_string(i) + ".json";
}

// Writes the bundle once per process and keeps it loaded.
std::shared_ptr<AssetBundle> Bundle() {
  static std::shared_ptr<AssetBundle> bundle = [] {
    auto path = std::filesystem::temp_directory_path() / ("bundle_bench_" + std::to_string(::getpid()) + ".ab");
    korvane::pack::BundleEntries entries;
    for (int i = 0; i < kEntries; ++i) entries.emplace_back(EntryPath(i), "{\"id\":\"" + std::to_string(i) + "\"}");
    korvane::pack::WriteBundle(path, entries);
    auto b = AssetBundle::LoadFromFile(path.string());
    std::filesystem::remove(path);
    return b;
  }();
  return bundle;
}

std::vector<std::string> Names(bool lower) {
  std::vector<std::string> names;
  for (int i = 0; i < kEntries; i += 7) {
    auto n = EntryPath(i);
    if (lower)
      for (auto& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    names.push_back(n);
  }
  return names;
}

// Typed lookup of an asset that is already loaded (the common case).
void BM_LoadAssetCached(benchmark::State& state) {
  auto b = Bundle();
  auto names = Names(false);
  for (auto& n : names) b->LoadAsset<TextAsset>(n);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b->LoadAsset<TextAsset>(names[i++ % names.size()]));
  }
}
BENCHMARK(BM_LoadAssetCached);

// Lookup by bare asset name, other case.
void BM_LoadAssetByName(benchmark::State& state) {
  auto b = Bundle();
  std::vector<std::string> names;
  for (int i = 0; i < kEntries; i += 7) names.push_back("ITEM" + std::to_string(i));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b->LoadAsset<TextAsset>(names[i++ % names.size()]));
  }
}
BENCHMARK(BM_LoadAssetByName);

void BM_ContainsMiss(benchmark::State& state) {
  auto b = Bundle();
  for (auto _ : state) benchmark::DoNotOptimize(b->Contains("Assets/ResDev/nowhere/missing.json"));
}
BENCHMARK(BM_ContainsMiss);

// First load: decompress and make the asset, then drop it again.
void BM_LoadAssetFresh(benchmark::State& state) {
  auto b = Bundle();
  auto names = Names(true);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b->LoadAsset<TextAsset>(names[i++ % names.size()]));
    state.PauseTiming();
    UnloadUnusedAssets();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAssetFresh);

}  // namespace
