// Named-callback dispatch against calling the same script functions
// straight through the Lua API.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "components/lua_callback_behaviour.h"
#include "components/wrap_script_arg.h"
#include "platform/engine/log.h"
#include "platform/lua/env.h"

namespace {

// All four functions bump the same local n and ignore their argument, so a call does almost
// nothing and the timing is that of getting into Lua and back. Both benchmarks load this chunk
// into an Env of their own.
constexpr const char* kSetup = R"(
  local n = 0
  fs = {}
  for i = 1, 4 do fs[i] = function(x) n = n + 1 end end
)";

using Callback = App::LuaCallbackBehaviour::LuaCallback;

void BM_DispatchLuaCallback(benchmark::State& state) {
  platform::engine::Log::SetStderr(false);
  platform::lua::Env env;
  env.DoString(kSetup);
  lua_State* L = env.L();
  auto cb = platform::engine::MakeObject<App::LuaCallbackBehaviour>();
  lua_getglobal(L, "fs");
  for (int i = 1; i <= 4; ++i) {
    lua_rawgeti(L, -1, i);
    // The function sits on top of fs here; popping it afterwards leaves fs at -1 for the next
    // lua_rawgeti. All four go under one name, so a single dispatch runs the whole chain.
    cb->AddLuaCallback("tick", platform::lua::Get<Callback>(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  const std::string name = "tick";
  const App::ScriptArg none;
  // Read after the name and the argument are built, so that setting up is not counted as a cost of
  // dispatching.
  const long before = bench::g_allocs.load();
  for (auto _ : state) cb->DispatchLuaCallback(name, none);
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_dispatch"] = double(bench::g_allocs.load() - before) / double(state.iterations());
  state.SetLabel("dispatches of a 4-callback chain");
}
BENCHMARK(BM_DispatchLuaCallback);

void BM_DirectLuaPcall(benchmark::State& state) {
  platform::engine::Log::SetStderr(false);
  platform::lua::Env env;
  env.DoString(kSetup);
  lua_State* L = env.L();
  std::vector<int> refs;
  lua_getglobal(L, "fs");
  for (int i = 1; i <= 4; ++i) {
    lua_rawgeti(L, -1, i);
    // luaL_ref pops the function it stores, so fs is back on top without a lua_pop.
    refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
  }
  lua_pop(L, 1);
  for (auto _ : state) {
    for (int ref : refs) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      lua_pushnil(L);
      if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        // The message is handed over before the pop, since Lua may collect the string once it is
        // off the stack.
        state.SkipWithError(lua_tostring(L, -1));
        lua_pop(L, 1);
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("rounds of 4 lua_pcall");
}
BENCHMARK(BM_DirectLuaPcall);

}  // namespace
