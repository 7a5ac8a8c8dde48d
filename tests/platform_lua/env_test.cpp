/*
 * Checks how Env finds, loads, runs and cleans up after Lua code. Modules come from registered
 * builtins and then from loader functions in the order they were added, never from disk, and their
 * text may be source or a compiled chunk with the G64 signature. Script failures surface as
 * ScriptError with a message and a traceback. The last tests cover lifetime: disposing while a
 * script runs, collecting garbage through Tick, and dropping function references on other threads.
 */
#include "platform/lua/env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/lua/registry.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using namespace platform;
using namespace platform::lua;
using lua::testing::ErrorOf;
using lua::testing::Eval;

// Opens a module in the usual Lua way: setfield pops the 42 and leaves the table on top, and
// returning 1 hands that table to require.
int OpenAnswer(lua_State* L) {
  lua_newtable(L);
  lua_pushinteger(L, 42);
  lua_setfield(L, -2, "value");
  return 1;
}

TEST(EnvLoaders, BuiltinsThenLoadersInOrder) {
  Env env;
  std::vector<std::string> asked;
  env.RegisterBuiltin("answer", OpenAnswer);
  // Returning nullopt means "not mine" and passes the question to the next loader; a string is the
  // module's source.
  env.AddLoader([&](const std::string& name) -> std::optional<std::string> {
    asked.push_back("first:" + name);
    if (name == "a.b") return std::string("return 'from first'");
    return std::nullopt;
  });
  env.AddLoader([&](const std::string& name) -> std::optional<std::string> {
    asked.push_back("second:" + name);
    // require passes the module name to the chunk, so "return ..." gives back "other".
    if (name == "other") return std::string("return ...");
    return std::nullopt;
  });
  EXPECT_EQ(Eval<int>(env, "require('answer').value"), 42);
  EXPECT_EQ(Eval<std::string>(env, "require('a.b')"), "from first");
  // Nothing from the first loader: the next one is asked, with the name unchanged.
  EXPECT_EQ(Eval<std::string>(env, "require('other')"), "other");
  // "answer" is absent because the builtin was found before the loaders were asked, and "a.b"
  // never reached the second loader.
  EXPECT_EQ(asked, (std::vector<std::string>{"first:a.b", "first:other", "second:other"}));
  // Cached by require: not asked again.
  EXPECT_EQ(Eval<std::string>(env, "require('a.b')"), "from first");
  EXPECT_EQ(asked.size(), 3u);
}

TEST(EnvLoaders, FileSystemIsNeverSearched) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("korvane_lua_env_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "ondisk.lua") << "return 'from disk'";
  auto old = fs::current_path();
  // Makes "./?.lua" point at a real ondisk.lua, so a search of the disk would succeed. The
  // directory belongs to the whole process and is restored before the checks, and before the
  // folder is removed.
  fs::current_path(dir);
  Env env;
  env.DoString("package.path = '" + dir.string() + "/?.lua;./?.lua'; package.cpath = './?.so'");
  env.AddLoader([](const std::string&) { return std::optional<std::string>(); });
  std::string err = ErrorOf(env, "require('ondisk')");
  fs::current_path(old);
  fs::remove_all(dir);
  EXPECT_NE(err.find("module 'ondisk' not found"), std::string::npos) << err;
  EXPECT_NE(err.find("no field package.preload['ondisk']"), std::string::npos) << err;
  EXPECT_NE(err.find("no module 'ondisk' in the shell's loaders"), std::string::npos) << err;
  EXPECT_EQ(err.find("from disk"), std::string::npos);
  // Standard Lua has four searchers. Here two are left, the preload table and the loaders, which
  // is why changing package.path has no effect.
  EXPECT_EQ(Eval<int>(env, "#package.searchers"), 2);
}

TEST(EnvLoaders, LoadErrorsNameTheModule) {
  Env env;
  env.AddLoader([](const std::string& name) -> std::optional<std::string> {
    // Three ways to fail: source that does not parse, a loader that throws a C++ exception, and a
    // module that loads but fails when run. The first two are reported as loading errors, the last
    // with its own chunk name and line.
    if (name == "broken") return std::string("return = 1");
    if (name == "throws") throw std::runtime_error("bundle unreadable");
    if (name == "fails") return std::string("error('at run time')");
    return std::nullopt;
  });
  std::string err = ErrorOf(env, "require('broken')");
  EXPECT_NE(err.find("error loading module 'broken':"), std::string::npos) << err;
  EXPECT_NE(err.find("broken:1:"), std::string::npos) << err;
  err = ErrorOf(env, "require('throws')");
  EXPECT_NE(err.find("error loading module 'throws':\n\tbundle unreadable"), std::string::npos) << err;
  err = ErrorOf(env, "require('fails')");
  EXPECT_NE(err.find("fails:1: at run time"), std::string::npos) << err;
}

// The Lua parser takes the three mark bytes for an unexpected symbol, so they have to be removed
// before the text is loaded, both for modules and for DoString.
TEST(EnvChunks, ByteOrderMarkIsSkippedInSourceOnly) {
  Env env;
  std::map<std::string, std::string> files = {
      {"bom", "\xEF\xBB\xBFreturn 'bom ok'"},
      {"empty", "\xEF\xBB\xBF"},
  };
  env.AddLoader([&](const std::string& name) -> std::optional<std::string> {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
  EXPECT_EQ(Eval<std::string>(env, "require('bom')"), "bom ok");
  EXPECT_TRUE(Eval<bool>(env, "require('empty')"));  // an empty module gives true
  env.DoString("\xEF\xBB\xBFx = 3");
  EXPECT_EQ(Eval<int>(env, "x"), 3);
}

TEST(EnvChunks, G64RoundTripAndForeignBinaryRefused) {
  // The chunk reads its arguments, so the result "compiled mod" also shows that require passes the
  // name to compiled modules.
  std::string chunk = CompileToG64("local a, b = ... return 'compiled ' .. tostring(a)", "@mod");
  ASSERT_TRUE(HasG64Signature(chunk));
  EXPECT_EQ(chunk.substr(0, 4), "\x1bG64");
  EXPECT_FALSE(HasG64Signature("\x1bLua"));
  // Three of the four signature bytes are not enough.
  EXPECT_FALSE(HasG64Signature("\x1bG6"));
  EXPECT_THROW(CompileToG64("return = ", "@bad"), ScriptError);

  std::string plain = chunk;
  // Replaces the three bytes after the escape and leaves the rest alone, so the refusal can only
  // come from the signature.
  plain.replace(1, 3, "Lua");
  Env env;
  env.AddLoader([&](const std::string& name) -> std::optional<std::string> {
    if (name == "mod") return chunk;
    if (name == "plain") return plain;
    return std::nullopt;
  });
  EXPECT_EQ(Eval<std::string>(env, "require('mod')"), "compiled mod");
  std::string err = ErrorOf(env, "require('plain')");
  EXPECT_NE(err.find("compiled chunk refused (signature is not G64)"), std::string::npos) << err;
  // The same rules for chunks run directly.
  EXPECT_NO_THROW(env.DoString(CompileToG64("y = 5", "=y"), "y"));
  EXPECT_EQ(Eval<int>(env, "y"), 5);
  EXPECT_THROW(env.DoString(plain, "plain"), ScriptError);
}

// Counts the bytes a state holds, and the most it ever held.
struct CountedHeap {
  size_t now = 0;
  size_t peak = 0;
};

// Follows the lua_Alloc contract: nsize 0 frees, anything else allocates or resizes. The context
// pointer is the CountedHeap to update.
void* CountedAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* h = static_cast<CountedHeap*>(ud);
  // For a new block, osize holds a type tag instead of a size, so it must not be subtracted.
  const size_t old = ptr ? osize : 0;
  if (nsize == 0) {
    std::free(ptr);
    h->now -= old;
    return nullptr;
  }
  void* p = std::realloc(ptr, nsize);
  // A failed realloc leaves the old block in place, so the counts stay as they are and Lua sees a
  // memory error.
  if (!p) return nullptr;
  // Growing a block from 100 to 160 bytes with 500 in use gives 500 - 100 + 160 = 560.
  h->now = h->now - old + nsize;
  h->peak = std::max(h->peak, h->now);
  return p;
}

TEST(EnvChunks, DamagedCompiledChunkCannotAskForMoreThanItHolds) {
  // 102 bytes whose counts claim gigabytes (a fuzzer's find).
  const std::string damaged(
      "\x1b\x47\x36\x34\x54\x00\x19\x93\x0d\x0a\x1a\x0a\x04\x08\x08\x78"
      "\x56\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x28\x77\x40\x01"
      "\x80\x80\x80\x00\x21\x02\x84\x51\x00\x00\x00\x4d\xff\xff\xff\xff"
      "\xff\xff\xe7\x01\x00\x00\x80\x46\x00\x02\xff\xff\xff\xff\xff\xff"
      "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
      "\xff\xff\xff\xff\xff\xff\xff\x01\x46\x00\x01\x01\x80\x81\x01\x00"
      "\x00\x80\x80\x80\x80\x80",
      102);
  CountedHeap heap;
  // A bare state with the counting allocator and no libraries opened, so the peak belongs to the
  // state and to loading.
  lua_State* L = lua_newstate(CountedAlloc, &heap);
  ASSERT_NE(L, nullptr);
  ASSERT_NE(LoadChunk(L, damaged, "@bad"), LUA_OK);
  std::string err = lua_tostring(L, -1);
  EXPECT_NE(err.find("bad: compiled chunk refused"), std::string::npos) << err;
  // 8 << 20 is 8 MiB. The limit applies to the peak, because memory taken and given back during
  // loading would not show in the current count.
  EXPECT_LT(heap.peak, size_t(8) << 20);
  lua_settop(L, 0);

  // One upvalue but six upvalue names: the library would store the names
  // past the end of the upvalues (a fuzzer's find, made small).
  const std::string header = CompileToG64("", "=h").substr(0, 31);
  // The length is passed explicitly (1 + 6 + 2 + 4 + 4 + 13 = 30) because the bytes contain zeros,
  // where a plain C string would end.
  const std::string names = header + std::string("\x01"                  // the closure's upvalues
                                                 "\x80\x80\x80\0\0\0"     // no source, lines 0, 0
                                                 "\x80\x80"              // no code, no constants
                                                 "\x81\x01\x00\x00"      // one upvalue
                                                 "\x80\x80\x80\x80"      // no functions, lines, locals
                                                 "\x86\x82x\x82x\x82x\x82x\x82x\x82x",
                                                 1 + 6 + 2 + 4 + 4 + 13);
  ASSERT_NE(LoadChunk(L, names, "@names"), LUA_OK);
  err = lua_tostring(L, -1);
  EXPECT_NE(err.find("names: compiled chunk refused"), std::string::npos) << err;
  lua_settop(L, 0);

  // Sound chunks dense in what costs most to load still load, and run.
  std::string source = "local n, f = 0, {}\n";
  // Each round adds a new string constant and a new function, 3000 of both.
  for (int i = 0; i < 3000; ++i)
    source += "n = n + #'k" + std::to_string(i) + "' f[" + std::to_string(i) + "] = function() end\n";
  source += "return n";
  ASSERT_EQ(LoadChunk(L, CompileToG64(source, "@dense"), "@dense"), LUA_OK) << lua_tostring(L, -1);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_OK) << lua_tostring(L, -1);
  // The sum of the string lengths is 13890: 10 strings of 2 characters, 90 of 3, 900 of 4 and 2000
  // of 5.
  EXPECT_GT(lua_tointeger(L, -1), 3000);
  lua_close(L);
}

TEST(EnvRun, ErrorsCarryMessageAndTraceback) {
  Env env;
  try {
    env.DoString("local function f() error('boom') end\nf()", "@main");
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "main:1: boom");
    EXPECT_NE(e.stack_trace().find("stack traceback:"), std::string::npos);
    EXPECT_NE(e.stack_trace().find("main:2"), std::string::npos);
  }
  try {
    env.DoString("error(setmetatable({}, {__tostring = function() return 'custom' end}))");
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "custom");
  }
  // A table without __tostring has no text of its own, so a fixed description takes its place.
  EXPECT_EQ(ErrorOf(env, "error({})"), "(error object is a table value)");
  EXPECT_NE(ErrorOf(env, "x = ").find("unexpected symbol"), std::string::npos);
  // Failed runs must not leave values on the Lua stack, where they would pile up over time.
  EXPECT_EQ(lua_gettop(env.L()), 0);
}

struct Closer {};

// Disposing from inside a running script closes the state once the outermost
// call has returned.
TEST(EnvRun, DisposeInsideAScriptWaitsForTheCall) {
  engine::Log::SetStderr(false);
  Env env;
  Registry r;
  r.cls<Closer>("Closer").staticMethod("Close", [&env] { env.Dispose(); });
  r.Install(env);
  // The statement after Close still runs on a live state. L() is null only once DoString has
  // returned.
  env.DoString("Closer.Close(); after = true");
  EXPECT_TRUE(env.IsDisposed());
  EXPECT_EQ(env.L(), nullptr);
  env.Tick();  // nothing to do, no crash
}

TEST(EnvRun, TickCollectsGarbageIncrementally) {
  Env env;
  env.DoString("t = {} for i = 1, 10000 do t[i] = {i} end t = nil");
  int before = lua_gc(env.L(), LUA_GCCOUNT, 0);
  // One tick does part of the work, so ticks repeat until memory drops below the start. The limit
  // of 2000 turns a collector that makes no progress into a failed check instead of an endless
  // loop.
  for (int i = 0; i < 2000 && lua_gc(env.L(), LUA_GCCOUNT, 0) >= before; ++i) env.Tick();
  EXPECT_LT(lua_gc(env.L(), LUA_GCCOUNT, 0), before);
}

TEST(EnvRun, FunctionsLetGoOnWorkersAreReleasedByTheMainThread) {
  engine::MainThread::Set();
  Env env;
  lua_State* L = env.L();
  // The weak table does not keep the function alive, so weak[1] tells whether anything else still
  // does.
  env.DoString("weak = setmetatable({}, {__mode = 'v'}) held = function() end weak[1] = held");
  lua_getglobal(L, "held");
  // Takes a reference that is independent of the stack slot. After the pop and "held = nil", fn is
  // all that keeps the function alive.
  Function fn = Function::FromStack(L, -1);
  lua_pop(L, 1);
  env.DoString("held = nil");
  // Drops the reference on the worker, and the join makes sure this has happened before the
  // checks.
  std::thread([f = std::move(fn)]() mutable { f = Function(); }).join();
  // The worker only left the reference behind; the next tick releases it.
  env.DoString("collectgarbage()");
  // Still alive after a full collection: a worker may not touch the Lua state, so the release has
  // to wait for Tick.
  EXPECT_TRUE(Eval<bool>(env, "weak[1] ~= nil"));
  env.Tick();
  env.DoString("collectgarbage()");
  EXPECT_TRUE(Eval<bool>(env, "weak[1] == nil"));

  // Letting go on a worker while the main thread closes the state never
  // looks at the state (the thread sanitizer checks this).
  std::vector<Function> many;
  env.DoString("function f() end");
  for (int i = 0; i < 200; ++i) {
    lua_getglobal(L, "f");
    many.push_back(Function::FromStack(L, -1));
    lua_pop(L, 1);
  }
  std::thread worker([m = std::move(many)]() mutable {
    while (!m.empty()) m.pop_back();
  });
  // Runs while the worker may still be dropping its 200 references, so either side can come first.
  // The join follows afterwards to keep that overlap possible.
  env.Dispose();
  worker.join();
}

}  // namespace
