// Cost of the binding layer against the bare C API for the same work.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "platform/lua/detail.h"
#include "platform/lua/env.h"
#include "platform/lua/function.h"
#include "platform/lua/registry.h"

namespace {

using namespace platform::lua;

struct Acc {
  lua_Integer total = 0;
  lua_Integer Add(lua_Integer n) { return total += n; }
  static lua_Integer Sum(lua_Integer a, lua_Integer b) { return a + b; }
};

int RawSum(lua_State* L) {
  lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
  return 1;
}

int RawAdd(lua_State* L) {
  auto* acc = static_cast<Acc*>(lua_touserdata(L, lua_upvalueindex(1)));
  lua_pushinteger(L, acc->Add(luaL_checkinteger(L, 2)));
  return 1;
}

// A bound method's checks written by hand: self a live box of the class, the
// argument count, an integer argument, the call through a member pointer
// held at run time (as a registration holds it). The best a trampoline with
// these checks can do.
struct HandMethod {
  const detail::ClassInfo* cls;
  lua_Integer (Acc::*pm)(lua_Integer);
};

int HandAdd(lua_State* L) {
  const auto* h = static_cast<const HandMethod*>(lua_touserdata(L, lua_upvalueindex(1)));
  detail::Box* b = detail::ToBox(L, 1);
  if (!b || b->cls != h->cls) return luaL_error(L, "bad self");
  if (lua_gettop(L) != 2 || !lua_isinteger(L, 2)) return luaL_error(L, "bad argument");
  lua_pushinteger(L, (static_cast<Acc*>(b->ptr)->*h->pm)(lua_tointegerx(L, 2, nullptr)));
  return 1;
}

struct Fixture {
  Env env;
  std::shared_ptr<Acc> acc = std::make_shared<Acc>();
  HandMethod hand{};
  Fixture() {
    Registry r;
    r.cls<Acc>("Bench.Acc")
        .method("Add", &Acc::Add)
        .staticMethod("Sum", &Acc::Sum)
        .staticMethod(
            "Overloaded", [](const std::string&) { return 0; }, [](lua_Integer a, lua_Integer b) { return a + b; });
    r.Install(env);
    lua_State* L = env.L();
    lua_pushcfunction(L, RawSum);
    lua_setglobal(L, "rawSum");
    lua_pushlightuserdata(L, acc.get());
    lua_pushcclosure(L, RawAdd, 1);
    lua_setglobal(L, "rawAdd");
    Push(L, acc);
    lua_setglobal(L, "acc");
    // The bare closure as a method of a plain userdata: what the VM's own
    // method lookup through a metatable costs.
    lua_newuserdatauv(L, sizeof(void*), 0);
    lua_newtable(L);
    lua_newtable(L);
    lua_getglobal(L, "rawAdd");
    lua_setfield(L, -2, "Add");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "plain");
    // HandAdd beside the bound Add, found the same way.
    lua_getglobal(L, "acc");
    hand = {detail::ToBox(L, -1)->cls, &Acc::Add};
    lua_getmetatable(L, -1);
    lua_getfield(L, -1, "__index");
    lua_pushlightuserdata(L, &hand);
    lua_pushcclosure(L, HandAdd, 1);
    lua_setfield(L, -2, "HandAdd");
    lua_pop(L, 3);
    env.DoString("function luaSum(a, b) return a + b end");
  }
};

// A failed call would time the error path instead: stop the benchmark.
bool Check(benchmark::State& s, lua_State* L, int rc) {
  if (rc == LUA_OK) return true;
  s.SkipWithError(lua_tostring(L, -1));
  lua_pop(L, 1);
  return false;
}

// Protected calls of the global `fn` with two integers, from C++.
void CallGlobalLoop(benchmark::State& s, lua_State* L, const char* fn) {
  for (auto _ : s) {
    lua_getglobal(L, fn);
    lua_pushinteger(L, 1);
    lua_pushinteger(L, 2);
    if (!Check(s, L, lua_pcall(L, 2, 1, 0))) break;
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
}

void BM_StaticBound(benchmark::State& s) {
  Fixture f;
  lua_State* L = f.env.L();
  lua_getglobal(L, "Bench");
  lua_getfield(L, -1, "Acc");
  lua_getfield(L, -1, "Sum");
  lua_setglobal(L, "boundSum");
  lua_pop(L, 2);
  CallGlobalLoop(s, L, "boundSum");
}
BENCHMARK(BM_StaticBound);

void BM_StaticOverloaded(benchmark::State& s) {
  Fixture f;
  lua_State* L = f.env.L();
  f.env.DoString("boundOver = Bench.Acc.Overloaded");
  CallGlobalLoop(s, L, "boundOver");
}
BENCHMARK(BM_StaticOverloaded);

void BM_StaticBare(benchmark::State& s) {
  Fixture f;
  CallGlobalLoop(s, f.env.L(), "rawSum");
}
BENCHMARK(BM_StaticBare);

// Method calls from a Lua loop: lookup through the instance metatable,
// self check and conversion, against a bare closure. `body` runs 1000 times
// per iteration.
void RunLuaLoop(benchmark::State& s, const std::string& body) {
  Fixture f;
  f.env.DoString("function loop(n) for i = 1, n do " + body + " end end");
  lua_State* L = f.env.L();
  const long before = bench::g_allocs.load();
  for (auto _ : s) {
    lua_getglobal(L, "loop");
    lua_pushinteger(L, 1000);
    if (!Check(s, L, lua_pcall(L, 1, 0, 0))) break;
  }
  s.SetItemsProcessed(s.iterations() * 1000);
  s.counters["allocs_per_call"] = double(bench::g_allocs.load() - before) / double(s.iterations() * 1000);
}

void BM_MethodLoopBound(benchmark::State& s) { RunLuaLoop(s, "acc:Add(1)"); }
BENCHMARK(BM_MethodLoopBound);

void BM_MethodLoopBare(benchmark::State& s) { RunLuaLoop(s, "rawAdd(acc, 1)"); }
BENCHMARK(BM_MethodLoopBare);

// The floor of method syntax: the bare closure found through a metatable's
// __index table, with no check of self or arguments.
void BM_MethodLoopFloor(benchmark::State& s) { RunLuaLoop(s, "plain:Add(1)"); }
BENCHMARK(BM_MethodLoopFloor);

// The floor with the binding's checks: HandAdd through the bound object's
// own metatable.
void BM_MethodLoopCheckedFloor(benchmark::State& s) { RunLuaLoop(s, "acc:HandAdd(1)"); }
BENCHMARK(BM_MethodLoopCheckedFloor);

// C++ -> Lua: Function::Call against a bare lua_pcall.
void BM_FunctionCall(benchmark::State& s) {
  Fixture f;
  lua_State* L = f.env.L();
  lua_getglobal(L, "luaSum");
  Function fn = Function::FromStack(L, -1);
  lua_pop(L, 1);
  const long before = bench::g_allocs.load();
  for (auto _ : s) benchmark::DoNotOptimize(fn.Call<lua_Integer>(1, 2));
  s.counters["allocs_per_call"] = double(bench::g_allocs.load() - before) / double(s.iterations());
}
BENCHMARK(BM_FunctionCall);

void BM_FunctionBare(benchmark::State& s) {
  Fixture f;
  lua_State* L = f.env.L();
  lua_getglobal(L, "luaSum");
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : s) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushinteger(L, 1);
    lua_pushinteger(L, 2);
    if (!Check(s, L, lua_pcall(L, 2, 1, 0))) break;
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
}
BENCHMARK(BM_FunctionBare);

// Pushing the same shared object again finds its userdata in the cache.
void BM_PushSameObject(benchmark::State& s) {
  Fixture f;
  lua_State* L = f.env.L();
  for (auto _ : s) {
    Push(L, f.acc);
    lua_pop(L, 1);
  }
}
BENCHMARK(BM_PushSameObject);

}  // namespace
