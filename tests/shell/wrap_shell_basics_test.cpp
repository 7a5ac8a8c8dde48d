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
#include "tests/common/temp_dir.h"

namespace {

using platform::engine::AppSettings;
using platform::engine::Application;
using platform::engine::RuntimePlatform;
using platform::engine::SystemLanguage;

// Installs the shell classes in a fresh Lua state under an Android configuration. dataPath,
// streamingAssetsPath and persistentDataPath each name a different folder, so a path built from
// the wrong setting fails the script's asserts.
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
  // Gives the error text of the chunk, and an empty string when it runs through, which the
  // AppConst test uses as its success case.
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
  // nil is written like an empty table. The comma cut of the native class shows here too: k comes
  // back as x.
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
  // Unlike Serialize, Deserialize refuses nil. Values must be strings: the number 1 is refused,
  // not converted.
  EXPECT_FALSE(ErrorOf("App.ManualJsonSerializer.Deserialize(nil)").empty());
  EXPECT_FALSE(ErrorOf("App.ManualJsonSerializer.Serialize({a = 1})").empty());
}

TEST_F(ShellBasicsFromLua, AppConst) {
  // The key must be 16 characters from ! to ~, that is printable ASCII without blanks, and both
  // functions must return the same one. DebugMode is switched back because the flag lives in
  // native code and outlasts this Lua state.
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
  // Pushes the native key with its length and makes it a global, so the script compares the exact
  // bytes.
  lua_pushlstring(env_.L(), key.data(), key.size());
  lua_setglobal(env_.L(), "native_key");
  EXPECT_EQ(ErrorOf("assert(App.AppConst.Etaew() == native_key)"), "");
  EXPECT_FALSE(App::AppConst::DebugMode());
}

TEST_F(ShellBasicsFromLua, SeedRandom) {
  // Equal seeds give equal draws, with the upper bound excluded. The full-range draw must stay a
  // Lua integer, since a float cannot hold all whole numbers beyond 2^53.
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
  // Base64 text has no quotes or backslashes, so it can stand in the chunk's string literal as it
  // is.
  Run("native = '" + b64 + "'");
  // XXTEA works on 32-bit words, and a length word is added: hello has 5 bytes, padded to 8, plus
  // 4 makes 12, and x gives 4 + 4 = 8. A wrong key or nil data gives nil from Decrypt. Empty data
  // comes back empty before the key matters, so a nil key passes there.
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
    // With both faults present the Base64 error is the one reported, so the text is decoded before
    // the key is checked.
    EXPECT_NE(ErrorOf(std::string("XXTEA.") + f + "('abc', nil)").find("invalid Base64"), std::string::npos) << f;
  }
  // A wrong key is an error here, while Decrypt answers nil.
  EXPECT_NE(ErrorOf("XXTEA.DecryptToString(XXTEA.Encrypt('x', 'k'), 'bad')").find("XXTEA"), std::string::npos);
  EXPECT_FALSE(ErrorOf("XXTEA()").empty());
}

TEST_F(ShellBasicsFromLua, FileDigestAndBundleUtilities) {
  TempDir dir;
  dir.Write("t/a.txt", "abc");
  dir.Write("t/s/b.meta");
  // root is a global, so the chunk and the error checks after it share it.
  Run("root = '" + dir.str() + "/t'");
  // Bundle names are lower case with - for / and \: UI\Main/Btn becomes ui-main-btn under res/.
  // File2Bundle drops the file name, so Game/UI/main.lua gives lua-game-ui, and an empty path
  // gives lua without a trailing dash. The recursive FindFiles leaves out s/b.meta, so one name
  // remains.
  Run(R"(
    local U = App.Util
    assert(U.md5("abc") == "900150983cd24fb0d6963f7d28e17f72")
    assert(U.md5({97, 98, 99}) == "900150983cd24fb0d6963f7d28e17f72")
    assert(U.md5file(root .. "/a.txt") == "900150983cd24fb0d6963f7d28e17f72")
    assert(U.AppContentPath() == "jar:file:///app/Data!/assets/")
    assert(U.IsDir(root) and U.IsFile(root .. "/a.txt") and not U.Exists(root .. "/x"))
    local names = U.Dir(root)
    assert(#names == 2 and names[1] == "a.txt" and names[2] == "s")
    local deep = U.FindFiles(root, true)
    assert(#deep == 1 and deep[1] == "a.txt")
    U.Mkdir(root .. "/new/deeper")
    U.Rmdir(root .. "/new", true)
    assert(not U.Exists(root .. "/new"))
    U.LogInfo("quiet")

    local w = App.FileWalker()
    assert(#w.paths == 0 and #w.files == 0)
    w:Scan(root)
    assert(#w.files == 1 and w.files[1] == root .. "/a.txt")
    assert(#w.paths == 1 and w.paths[1] == root .. "/s")
    w.files = {"x"}
    assert(w.files[1] == "x")

    local B = App.BundleUtil
    assert(B.Res2Bundle("UI\\Main/Btn") == "res/ui-main-btn.ostrel3d")
    assert(B.Path2Bundle("") == "lua/lua.ostrel3d")
    assert(B.File2Bundle("Game/UI/main.lua") == "lua/lua-game-ui.ostrel3d")
    assert(App.Util() ~= nil and App.BundleUtil() ~= nil)
  )");
  EXPECT_NE(ErrorOf("App.Util.md5(nil)").find("md5() fail, error:"), std::string::npos);
  EXPECT_NE(ErrorOf("App.Util.md5file(root .. '/x')").find("md5file() fail, error:cannot open"), std::string::npos);
  // The native exception reaches the script as a Lua error that keeps its text.
  EXPECT_NE(ErrorOf("App.Util.Dir(root .. '/x')").find("No such file or directory"), std::string::npos);
}

TEST_F(ShellBasicsFromLua, BundleDependencyList) {
  // Dependencies are read from dpbundle elements, so x is passed over. SetAsstDpNames replaces the
  // whole table: afterwards a is unknown and answers nil, while c has two entries. A manifest made
  // with M() starts empty.
  Run(R"(
    local M = App.IAssetBundleManifest
    local m = M.DeSerializate('<r><assetbundle name="a"><dpbundle name="b"/><x/></assetbundle></r>')
    local all = m:GetAllAssetBundles()
    assert(#all == 1 and all[1] == "a")
    local deps = m:GetAllDependencies("a")
    assert(#deps == 1 and deps[1] == "b")
    assert(m:GetAllDependencies("z") == nil)
    m:SetAsstDpNames({c = {"d", "e"}})
    assert(m:GetAllDependencies("a") == nil and #m:GetAllDependencies("c") == 2)
    assert(#M():GetAllAssetBundles() == 0)
  )");
  // A root without children is refused, not read as an empty manifest.
  EXPECT_NE(ErrorOf("App.IAssetBundleManifest.DeSerializate('<r/>')").find("the root element has no child elements"),
            std::string::npos);
}

}  // namespace
