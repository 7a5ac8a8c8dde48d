// korvane-pack output read back through the resource manager and run by the
// script environment.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/main_thread.h"
#include "platform/lua/env.h"
#include "tests/shell_res/res_fixture.h"
#include "tools/pack/pack.h"

using namespace platform::engine;
using App::ResourceManager;
using korvane::pack::PackError;
using korvane::pack::PackOptions;
using res_fixture::ResTest;

namespace {

const std::string kMain = "local ui = require('ui.main')\nresult = ui.greet('pack')\n";
const std::string kUi = "\xEF\xBB\xBF-- with a byte-order mark\nlocal M = {}\nfunction M.greet(n) return 'hello ' .. n end\nreturn M\n";

class PackRoundTripTest : public ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    MainThread::Set();
    src_ = root_ + "/src";
    Put("lua/main.lua", kMain);
    Put("lua/ui/main.lua", kUi);
    Put("res/json/sdk/TapTap.json", R"({"clientId":"c"})");
    Put("index.json", R"({"mainVersion":"1","minorVersion":"0","scriptVersion":"3"})");
  }
  void Put(const std::string& rel, const std::string& bytes) {
    std::filesystem::path p = std::filesystem::path(src_) / rel;
    std::filesystem::create_directories(p.parent_path());
    bundle_fixture::WriteFile(p.string(), bytes);
  }
  void PackInto(const std::string& out, bool compile) {
    PackOptions o;
    o.source = src_;
    o.output = out;
    o.compile = compile;
    korvane::pack::Pack(o);
  }
  // Runs "main" through the shell's loader; the value of `result`.
  static std::string RunMain() {
    platform::lua::Env env;
    env.AddLoader([](const std::string& name) { return ResourceManager::GetLua(name); });
    env.DoString("require 'main'");
    lua_State* L = env.L();
    lua_getglobal(L, "result");
    std::string r = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<no result>";
    lua_pop(L, 1);
    return r;
  }

  std::string src_;
};

TEST_F(PackRoundTripTest, EncipheredSourceLoadsWithTheSourceWarning) {
  PackInto(streaming_, false);
  ResourceManager::Init();
  auto json = ResourceManager::GetTextAsset("json/sdk/TapTap.json");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->text(), R"({"clientId":"c"})");

  LogCapture log;
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), kUi);
  EXPECT_EQ(RunMain(), "hello pack");
  EXPECT_EQ(log.Count("[Lua Security] Loaded SOURCE CODE (Not Compiled): ui.main"), 2u);
  EXPECT_EQ(log.Count("[Lua Security] Loaded SOURCE CODE (Not Compiled): main"), 1u);
}

TEST_F(PackRoundTripTest, CompiledChunksLoadQuietly) {
  PackInto(streaming_, true);
  ResourceManager::Init();
  LogCapture log;
  auto chunk = ResourceManager::GetLua("ui.main");
  ASSERT_TRUE(chunk);
  EXPECT_TRUE(platform::lua::HasG64Signature(*chunk));
  EXPECT_EQ(RunMain(), "hello pack");
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(PackRoundTripTest, AnOverlayPackReplacesThePackagedModules) {
  PackInto(streaming_, true);
  Put("lua/ui/main.lua", "return { greet = function(n) return 'patched ' .. n end }");
  PackInto(overlay_, true);
  ResourceManager::AddSearchPath(overlay_);
  ResourceManager::Init();
  EXPECT_EQ(RunMain(), "patched pack");
}

TEST_F(PackRoundTripTest, ASyntaxErrorStopsBeforeWritingWithOrWithoutCompile) {
  Put("lua/ui/broken.lua", "local x = = 1\n");
  for (bool compile : {true, false}) {
    const std::string out = root_ + (compile ? "/out-compiled" : "/out-source");
    try {
      PackInto(out, compile);
      ADD_FAILURE() << "packed, compile " << compile;
    } catch (const PackError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("cannot compile module ui.broken: ui.broken:1: ", 0), 0u) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
