// The shell's basic classes seen from Lua: each script chunk asserts what a
// script would get, so a failing assert names the call.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/application.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "shell/app_const.h"
#include "shell/wrap_shell_basics.h"
#include "shell/xxtea.h"
#include "tests/common/lua_script.h"

namespace {

using platform::engine::AppSettings;
using platform::engine::Application;
using platform::engine::RuntimePlatform;
using platform::engine::SystemLanguage;

class ShellBasicsFromLua : public ::testing::Test {
 protected:
  void SetUp() override {
    AppSettings s{};
    s.platform = RuntimePlatform::Android;
    s.language = SystemLanguage::German;
    s.reachability = platform::engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    s.dataPath = "/app/Data";
    s.streamingAssetsPath = "/app/StreamingAssets";
    s.persistentDataPath = "/app/Persistent";
    Application::Configure(s);
    App::WrapShellBasics(registry_);
    ASSERT_TRUE(registry_.Problems().empty());
    registry_.Install(env_);
  }

  void Run(const std::string& code) { lua_script::Run(env_, code); }
  std::string ErrorOf(const std::string& code) { return lua_script::ErrorOf(env_, code); }

  platform::lua::Registry registry_;
  platform::lua::Env env_;
};

TEST_F(ShellBasicsFromLua, Device) {
  Run(R"(
    local D = App.Device
    assert(D.Platform() == "android")
    assert(D.IsEditor() == false)
    assert(D.Language() == "gr")
    assert(D.Network() == "4g")
    assert(D.GetToAssetPath("ui/a.png") == "Assets/Resources/ui/a.png")
    assert(D.GetBundlePlatformRootPath() == "/app/Persistent/Android/")
    assert(D.GetStreamAssetPath() == "jar:file:///app/Data!/assets/")
    assert(D.GetInResoucesPath("Resources/ui/icon") == "ui/icon")
    assert(D.GetInResoucesPath(nil) == "")
    assert(App.Device() ~= nil)
  )");
  EXPECT_NE(ErrorOf("App.Device.GetInResoucesPath('abc')").find("解析错误:abc"), std::string::npos);
}

TEST_F(ShellBasicsFromLua, ManualJsonSerializer) {
  Run(R"(
    local J = App.ManualJsonSerializer
    assert(J.Serialize({a = "b"}) == '{"a":"b"}')
    assert(J.Serialize({}) == "{}")
    assert(J.Serialize(nil) == "{}")
    local t = J.Deserialize('{"json/sdk/TapTap.json":"assets/json.ab","k":"x,y"}')
    assert(t["json/sdk/TapTap.json"] == "assets/json.ab")
    assert(t.k == "x")
    assert(next(J.Deserialize("{}")) == nil)
    local back = J.Deserialize(J.Serialize({v = "line\nfeed", q = 'say "hi" now'}))
    assert(back.v == "line\nfeed" and back.q == 'say "hi" now')
    assert(App.ManualJsonSerializer() ~= nil)
  )");
  // A script table is written sorted by key bytes, whatever order Lua's
  // traversal gives (it changes from one state to the next).
  Run(R"(
    local t = {}
    for _, k in ipairs({"b", "\u{e9}", "a/b", "9", "B", "_", "10", "a"}) do t[k] = k:upper() end
    local text = App.ManualJsonSerializer.Serialize(t)
    local want = '{"10":"10","9":"9","B":"B","_":"_","a":"A","a/b":"A/B","b":"B","\u{e9}":"\u{e9}"}'
    assert(text == want, text)
  )");
  EXPECT_FALSE(ErrorOf("App.ManualJsonSerializer.Deserialize(nil)").empty());
  EXPECT_FALSE(ErrorOf("App.ManualJsonSerializer.Serialize({a = 1})").empty());
}

TEST_F(ShellBasicsFromLua, AppConst) {
  Run(R"(
    local C = App.AppConst
    assert(C.AppName == "Scripts/lua")
    assert(C.ApplicationName == "drovane")
    assert(C.ExtName == ".ostrel3d")
    assert(C.AssetDir == "StreamingAssets")
    assert(C.WebUrl:find("^http://localhost:%d+/$"))
    assert(C.FrameworkRoot == "/app/Data/Scripts/lua")
    assert(C.isnew == true and C.DebugMode == false)
    C.DebugMode = true
    assert(C.DebugMode == true)
    C.DebugMode = false
    assert(C.getNum(0) == 33)
    local key = C.Etaew()
    assert(#key == 16 and key:find("^[!-~]+$"))
    assert(C.sfa() == key and C.Etaew() == key)
    -- The key deciphers what the script loader deciphers.
    assert(XXTEA.DecryptToString(XXTEA.Encrypt("return 1", key), C.sfa()) == "return 1")
  )");
  const std::string key = App::AppConst::Etaew();
  lua_pushlstring(env_.L(), key.data(), key.size());
  lua_setglobal(env_.L(), "native_key");
  EXPECT_EQ(ErrorOf("assert(App.AppConst.Etaew() == native_key)"), "");
  EXPECT_FALSE(App::AppConst::DebugMode());
}

TEST_F(ShellBasicsFromLua, SeedRandom) {
  Run(R"(
    local a, b = App.SeedRandom(42), App.SeedRandom(42)
    for i = 1, 20 do
      local x = a:RandInt(0, 10)
      assert(x == b:RandInt(0, 10))
      assert(x >= 0 and x < 10)
    end
    assert(a:RandInt(5, 5) == 5)
    local full = App.SeedRandom(7):RandInt(math.mininteger, math.maxinteger)
    assert(math.type(full) == "integer")
  )");
}

TEST_F(ShellBasicsFromLua, XXTEAEveryForm) {
  // Enciphered on the native side with the same key, read back by the script.
  const std::string b64 = XXTEA::EncryptToBase64String(std::string("hello"), std::string("k"));
  Run("native = '" + b64 + "'");
  Run(R"(
    local X = XXTEA
    local enc = X.Encrypt("hello", "k")
    assert(#enc == 12)
    assert(X.EncryptStr("hello", "k") == enc)
    assert(X.Encrypt({104, 101, 108, 108, 111}, {107}) == enc)
    assert(X.Decrypt(enc, "k") == "hello")
    assert(X.DecryptToString(enc, "k") == "hello")
    assert(X.EncryptToBase64String("hello", "k") == native)
    assert(X.DecryptBase64String(native, "k") == "hello")
    assert(X.DecryptBase64StringToString(native, "k") == "hello")
    assert(X.Decrypt(enc, "wrong") == nil)
    assert(X.Decrypt(nil, "k") == nil)
    assert(X.Encrypt("", "k") == "")
    assert(X.Encrypt("", nil) == "")
    assert(X.Decrypt("", nil) == "")
    assert(X.DecryptToString("", nil) == "")
    assert(X.DecryptBase64String("", nil) == "")
    assert(X.DecryptBase64StringToString("", nil) == "")
    assert(#X.Encrypt("x", "k") == 8)
  )");
  EXPECT_NE(ErrorOf("XXTEA.Encrypt(nil, 'k')").find("XXTEA: data is nil"), std::string::npos);
  EXPECT_NE(ErrorOf("XXTEA.Encrypt('x', nil)").find("XXTEA: key is nil"), std::string::npos);
  EXPECT_NE(ErrorOf("XXTEA.DecryptBase64String('abc', 'k')").find("invalid Base64"), std::string::npos);
  // A nil key fails once there is data; text that is not Base64 is named first.
  for (const char* f : {"Decrypt", "DecryptToString"})
    EXPECT_NE(ErrorOf(std::string("XXTEA.") + f + "(XXTEA.Encrypt('x', 'k'), nil)").find("XXTEA: key is nil"),
              std::string::npos) << f;
  for (const char* f : {"DecryptBase64String", "DecryptBase64StringToString"}) {
    EXPECT_NE(ErrorOf(std::string("XXTEA.") + f + "(native, nil)").find("XXTEA: key is nil"), std::string::npos) << f;
    EXPECT_NE(ErrorOf(std::string("XXTEA.") + f + "('abc', nil)").find("invalid Base64"), std::string::npos) << f;
  }
  EXPECT_NE(ErrorOf("XXTEA.DecryptToString(XXTEA.Encrypt('x', 'k'), 'bad')").find("XXTEA"), std::string::npos);
  EXPECT_FALSE(ErrorOf("XXTEA()").empty());
}

}  // namespace
