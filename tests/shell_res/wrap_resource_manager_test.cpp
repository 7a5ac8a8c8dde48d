/*
 * Runs Lua snippets against the wrapped App.ResourceManager and compares their results as text.
 * Each test starts with bundles, a manifest and a name map written under the streaming directory
 * and with the wrappers installed in a fresh Lua environment. Scripts must call Init themselves
 * before they load anything, which lets a test damage the files first.
 */
#include "shell/wrap_resource_manager.h"

#include <gtest/gtest.h>

#include "platform/engine/main_thread.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "platform/face/wrap_engine.h"
#include "tests/shell_res/res_fixture.h"

using namespace platform::engine;
using App::ResourceManager;
using res_fixture::ResTest;

namespace {

class WrapResourceManagerTest : public ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    MainThread::Set();
    platform::face::WrapEngine(registry_);
    App::WrapResourceManager(registry_);
    registry_.Install(env_);
    Manifest(streaming_, {{"assets/r.ab", {"assets/dep.ab"}}, {"assets/dep.ab", {}}});
    Map(streaming_, R"({"t.json":"assets/r.ab","i.png":"assets/r.ab"})");
    Bundle(streaming_, "assets/r.ab",
           {{"Assets/ResDev/t.json", "{\"k\":1}"}, {"Assets/ResDev/i.png", bundle_fixture::TinyPng()}});
    Bundle(streaming_, "assets/lua.ab", {{"Assets/Lua/m.lua.bytes", Encipher("return 7")}});
  }

  // Runs `code`, which sets the global `r`; its value as text.
  std::string Eval(const std::string& code) {
    // The global outlives the call, so code that leaves it unset would return the previous result.
    env_.DoString(code);
    lua_State* L = env_.L();
    lua_getglobal(L, "r");
    // luaL_tolstring pushes its text above the original value, hence two pops, and the text is
    // copied before Lua may free it.
    std::string r = luaL_tolstring(L, -1, nullptr);
    lua_pop(L, 2);
    return r;
  }

  platform::lua::Registry registry_;
  platform::lua::Env env_;
};

TEST_F(WrapResourceManagerTest, NamesDoNotCollide) { EXPECT_TRUE(registry_.Problems().empty()); }

TEST_F(WrapResourceManagerTest, ScriptsLoadResourcesAndModules) {
  env_.DoString("RM = App.ResourceManager RM.Init()");
  EXPECT_EQ(Eval("r = RM.GetTextAsset('t.json').text"), "{\"k\":1}");
  EXPECT_EQ(Eval("r = RM.Get('t.json', OstrelEngine.TextAsset).text"), "{\"k\":1}");
  EXPECT_EQ(Eval("r = RM.Get('t.json').name"), "t");
  // The asset exists but is text, so asking for a texture gives nil instead of an error.
  EXPECT_EQ(Eval("r = tostring(RM.Get('t.json', OstrelEngine.Texture2D))"), "nil");
  EXPECT_EQ(Eval("r = RM.GetTexture('i.png').width"), "2");
  EXPECT_EQ(Eval("local s = RM.Get('i.png', OstrelEngine.Sprite) r = s.texture.height + s.pivot.x"), "1.5");
  EXPECT_EQ(Eval("r = RM.GetSprite('i.png') == RM.GetSprite('i.png')"), "true");
  EXPECT_EQ(Eval("r = tostring(RM.GetAudio('t.json'))"), "nil");
  // The module comes back as deciphered source and is not run: the result is the text, not 7.
  EXPECT_EQ(Eval("r = RM.GetLua('m')"), "return 7");
  EXPECT_EQ(Eval("r = tostring(RM.GetLua('none'))"), "nil");
  EXPECT_EQ(Eval("r = table.concat(RM.manifest:GetAllDependencies('assets/r.ab'), ',')"), "assets/dep.ab");
  EXPECT_EQ(Eval("r = RM.UseAB"), "true");
  EXPECT_EQ(Eval("RM.ResDir = 'Assets/X/' r = RM.ResDir .. RM.ResLuaDir"), "Assets/X/Assets/Lua/");
  // With the prefix now Assets/X/, the name no longer leads to the asset stored under
  // Assets/ResDev/.
  EXPECT_EQ(Eval("r = tostring(RM.GetTextAsset('t.json'))"), "nil");
  env_.DoString("RM.ResDir = 'Assets/ResDev/' RM.Clear()");
  EXPECT_EQ(Eval("r = tostring(RM.manifest)"), "nil");
}

TEST_F(WrapResourceManagerTest, InitFailuresBecomeScriptErrors) {
  std::filesystem::remove(streaming_ + "/assets/ab.ab");
  EXPECT_EQ(Eval("local ok, e = pcall(App.ResourceManager.Init) r = tostring(ok) .. ' ' .. tostring(e)"),
            "false cannot load the bundle assets/ab.ab");
}

}  // namespace
