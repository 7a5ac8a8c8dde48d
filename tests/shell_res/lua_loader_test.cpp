// The shell's loader inside the script environment: what GetLua refuses is
// not found, and nothing else picks the module up from disk.
#include <gtest/gtest.h>

#include "platform/engine/main_thread.h"
#include "platform/lua/env.h"
#include "tests/shell_res/res_fixture.h"

using namespace platform::engine;
using App::ResourceManager;
using res_fixture::ResTest;

namespace {

class LuaLoaderTest : public ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    MainThread::Set();
    // The same modules as plain files wherever a file searcher would look.
    const std::string disk = root_ + "/disk";
    for (const std::string rel : {"bad.lua", "damaged.lua", "bad/init.lua"}) {
      std::filesystem::path p = disk + "/" + rel;
      std::filesystem::create_directories(p.parent_path());
      bundle_fixture::WriteFile(p.string(), "return 'from disk'");
    }
    std::filesystem::create_directories(data_ + "/Scripts/lua");
    bundle_fixture::WriteFile(data_ + "/Scripts/lua/bad.lua", "return 'from disk'");
    std::string damaged = Encipher("return 'damaged'");
    damaged[4] ^= 0x01;
    Bundle(streaming_, "assets/lua.ab",
           {{"Assets/Lua/good.lua.bytes", Encipher("return 'good'")},
            {"Assets/Lua/bad.lua.bytes", Encipher(std::string("\x1bG32 chunk", 10))},
            {"Assets/Lua/damaged.lua.bytes", damaged}});
    env_.AddLoader([](const std::string& name) { return ResourceManager::GetLua(name); });
    env_.DoString("package.path = '" + disk + "/?.lua;" + disk + "/?/init.lua;./?.lua'");
  }

  // "ok:<value>" or "err:<message>" for require(name).
  std::string Require(const std::string& name) {
    env_.DoString("local ok, v = pcall(require, '" + name + "') r = (ok and 'ok:' or 'err:') .. tostring(v)");
    lua_State* L = env_.L();
    lua_getglobal(L, "r");
    std::string r = lua_tostring(L, -1);
    lua_pop(L, 1);
    return r;
  }

  platform::lua::Env env_;
};

TEST_F(LuaLoaderTest, RefusedAndDamagedModulesAreNotFound) {
  EXPECT_EQ(Require("good"), "ok:good");
  LogCapture log;
  for (const char* name : {"bad", "damaged"}) {
    const std::string r = Require(name);
    EXPECT_EQ(r.rfind("err:", 0), 0u) << r;
    EXPECT_EQ(r.find("from disk"), std::string::npos) << r;
  }
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"[Lua Security] Native 环境检测到错误的字节码签名 (Expect G64): bad"});
}

}  // namespace
