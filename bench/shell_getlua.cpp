// Script loading cost: 200 modules packed by korvane-pack, fetched through
// ResourceManager::GetLua (bundle lookup, decipher, header test) and loaded
// by the bridge, against the same plain sources given to luaL_loadbuffer.
// Goal: the enciphered path takes at most 1.5x the plain time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/bundle.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/lua/env.h"
#include "shell/resource_manager.h"
#include "tools/pack/pack.h"

namespace {

namespace fs = std::filesystem;
namespace engine = platform::engine;
using App::ResourceManager;

constexpr int kModules = 200;

// A module of about 3 KB: a data table and a few dozen small functions.
std::string ModuleSource(int m) {
  std::string s = "local M = {}\nlocal data = {\n";
  for (int i = 0; i < 20; ++i)
    s += "  item" + std::to_string(i) + " = { id = " + std::to_string(m * 100 + i) + ", name = \"n" +
         std::to_string(i) + "\", weight = " + std::to_string(i) + ".5 },\n";
  s += "}\n";
  for (int f = 0; f < 24; ++f) {
    const std::string n = std::to_string(f);
    s += "function M.f" + n + "(x, y)\n  local t = data.item" + std::to_string(f % 20) +
         "\n  if x > y then return t.id + x * " + n + " else return t.weight - y end\nend\n";
  }
  s += "return M\n";
  return s;
}

struct Fixture {
  std::string root;
  std::string plainDir, compiledDir;
  std::vector<std::string> names, sources;

  Fixture() {
    engine::Log::SetStderr(false);
    engine::MainThread::Set();
    root = (fs::temp_directory_path() / ("shell_getlua_bench_" + std::to_string(::getpid()))).string();
    const std::string src = root + "/src";
    fs::create_directories(src + "/lua/game");
    for (int m = 0; m < kModules; ++m) {
      names.push_back("game.m" + std::to_string(m));
      sources.push_back(ModuleSource(m));
      std::ofstream(src + "/lua/game/m" + std::to_string(m) + ".lua", std::ios::binary) << sources.back();
    }
    std::ofstream(src + "/index.json") << R"({"mainVersion":"1","minorVersion":"0","scriptVersion":"1"})";
    plainDir = root + "/plain";
    compiledDir = root + "/compiled";
    korvane::pack::Pack({src, plainDir, false, nullptr});
    korvane::pack::Pack({src, compiledDir, true, nullptr});
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  static Fixture& Get() {
    static Fixture f;
    return f;
  }

  // The packaged folder becomes `dir`; nothing cached.
  void Use(const std::string& dir) const {
    engine::AppSettings s;
    s.platform = engine::RuntimePlatform::Android;
    s.streamingAssetsPath = dir;
    engine::Application::Configure(s);
    ResourceManager::Clear();
  }
};

void PlainLoadBuffer(benchmark::State& state) {
  auto& f = Fixture::Get();
  lua_State* L = luaL_newstate();
  for (auto _ : state) {
    for (int m = 0; m < kModules; ++m) {
      const auto& src = f.sources[m];
      if (luaL_loadbuffer(L, src.data(), src.size(), ("@" + f.names[m]).c_str()) != LUA_OK) {
        state.SkipWithError("load failed");
        break;
      }
      lua_pop(L, 1);
    }
  }
  lua_close(L);
  state.SetItemsProcessed(state.iterations() * kModules);
}

// `reopen`: the script bundle is opened and its entries inflated again in
// every round, as in a fresh run; otherwise it stays cached.
void GetLuaThenLoad(benchmark::State& state, const std::string& dir, bool reopen) {
  auto& f = Fixture::Get();
  f.Use(dir);
  lua_State* L = luaL_newstate();
  for (auto _ : state) {
    if (reopen) {
      state.PauseTiming();
      ResourceManager::Clear();
      state.ResumeTiming();
    }
    for (int m = 0; m < kModules; ++m) {
      auto bytes = ResourceManager::GetLua(f.names[m]);
      if (!bytes || platform::lua::LoadChunk(L, *bytes, "@" + f.names[m]) != LUA_OK) {
        state.SkipWithError("module not loaded");
        break;
      }
      lua_pop(L, 1);
    }
  }
  lua_close(L);
  ResourceManager::Clear();
  state.SetItemsProcessed(state.iterations() * kModules);
}

// The fetch alone: bundle lookup, decipher and header test.
void GetLuaOnly(benchmark::State& state) {
  auto& f = Fixture::Get();
  f.Use(f.plainDir);
  size_t bytes = 0;
  for (auto _ : state)
    for (int m = 0; m < kModules; ++m) {
      auto b = ResourceManager::GetLua(f.names[m]);
      bytes += b ? b->size() : 0;
    }
  benchmark::DoNotOptimize(bytes);
  ResourceManager::Clear();
  state.SetItemsProcessed(state.iterations() * kModules);
}

void EncipheredSource(benchmark::State& s) { GetLuaThenLoad(s, Fixture::Get().plainDir, false); }
void EncipheredSourceFreshBundle(benchmark::State& s) { GetLuaThenLoad(s, Fixture::Get().plainDir, true); }
void EncipheredCompiled(benchmark::State& s) { GetLuaThenLoad(s, Fixture::Get().compiledDir, false); }
void EncipheredCompiledFreshBundle(benchmark::State& s) { GetLuaThenLoad(s, Fixture::Get().compiledDir, true); }

}  // namespace

BENCHMARK(PlainLoadBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(GetLuaOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(EncipheredSource)->Unit(benchmark::kMillisecond);
BENCHMARK(EncipheredSourceFreshBundle)->Unit(benchmark::kMillisecond);
BENCHMARK(EncipheredCompiled)->Unit(benchmark::kMillisecond);
BENCHMARK(EncipheredCompiledFreshBundle)->Unit(benchmark::kMillisecond);
