#include <gtest/gtest.h>

#include <cstring>

#include "shell/resource_manager.h"
#include "shell/script_cipher_constants.h"
#include "tests/shell_res/res_fixture.h"

using namespace platform::engine;
using App::ResourceManager;
using res_fixture::ResTest;

namespace {

const std::string kSource = "local t = {}\nfunction t.f() return 'ui.main' end\nreturn t\n";
const std::string kSourceWarning = "[Lua Security] Loaded SOURCE CODE (Not Compiled): ui.main";
const std::string kHeaderError = "[Lua Security] Native 环境检测到错误的字节码签名 (Expect G64): ui.main";

// Enciphers words as they are, so the length word can be anything.
std::string EncipherWords(std::vector<std::uint32_t> words) {
  std::uint8_t key[16];
  App::script_cipher::BuildKey(App::script_cipher::kKeySeed, key);
  std::uint32_t k[4];
  std::memcpy(k, key, sizeof k);
  App::script_cipher::EncipherWords(words.data(), words.size(), k);
  std::string out(words.size() * 4, '\0');
  std::memcpy(out.data(), words.data(), out.size());
  return out;
}

class GetLuaTest : public ResTest {
 protected:
  // The script bundle in the packaged folder with one module.
  void Module(const std::string& entryBytes, const std::string& module = "ui/main") {
    Bundle(streaming_, "assets/lua.ab", {{"Assets/Lua/" + module + ".lua.bytes", entryBytes}});
  }
};

TEST_F(GetLuaTest, CompiledChunksPassQuietlyAndSourcePassesWithAWarning) {
  const std::string chunk = std::string("\x1bG64", 4) + std::string("\x00\x01\x02 compiled body", 18);
  Module(Encipher(chunk));
  LogCapture log;
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), chunk);
  EXPECT_TRUE(log.Texts().empty());

  ResourceManager::Clear();
  Module(Encipher(kSource));
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), kSource);
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{kSourceWarning});
}

TEST_F(GetLuaTest, BadModulesGiveNone) {
  const std::string good = Encipher(kSource);
  std::string damaged = good;
  damaged[damaged.size() / 2] ^= 0x20;
  std::string damagedTail = good;
  damagedTail.back() ^= 0x01;
  auto wrongKey = XXTEA::Encrypt(kSource, std::string("0123456789abcdef"));
  const std::uint32_t words = std::uint32_t(good.size() / 4);

  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"damaged in the middle", damaged, {}},
      {"damaged length word", damagedTail, {}},
      {"truncated by a word", good.substr(0, good.size() - 4), {}},
      {"truncated by a byte", good.substr(0, good.size() - 1), {}},
      {"one extra byte", good + "x", {}},
      {"wrong key", std::string(wrongKey.begin(), wrongKey.end()), {}},
      {"1 byte", std::string(1, '\0'), {}},
      {"2 bytes", std::string(2, '\0'), {}},
      {"3 bytes", "abc", {}},
      {"4 zero bytes", std::string(4, '\0'), {}},
      {"4 bytes", "\x1bG64", {}},
      {"5 bytes", std::string(5, '\0'), {}},
      {"length word above the data", EncipherWords({0x64636261, 0x68676665, 9}), {}},
      {"length word far above", EncipherWords({1, 2, 3, 4, 0x7FFFFFFF}), {}},
      {"negative length word", EncipherWords({1, 2, 3, 0xFFFFFFFF}), {}},
      {"length word below the last data word", EncipherWords({1, 2, 3, 4}), {}},
      {"all length", EncipherWords({words, words}), {}},
      {"compiled header G32", Encipher(std::string("\x1bG32 chunk", 10)), {kHeaderError}},
      {"standard compiled header", Encipher(std::string("\x1bLua\x54\x00", 6)), {kHeaderError}},
  };
  for (const auto& c : cases) {
    ResourceManager::Clear();
    Module(c.bytes);
    LogCapture log;
    EXPECT_EQ(ResourceManager::GetLua("ui.main"), std::nullopt) << c.name;
    EXPECT_EQ(log.Texts(), c.messages) << c.name;
  }
}

TEST_F(GetLuaTest, ShortButWellFormedModulesPass) {
  struct Case {
    std::string plain;
    std::vector<std::string> messages;
  };
  for (const auto& c : std::vector<Case>{{"", {}}, {"x", {}}, {"ret", {}}, {"\x1bG64", {}}, {"x=1", {}},
                                          {"x = 1", {kSourceWarning}}}) {
    ResourceManager::Clear();
    Module(Encipher(c.plain));
    LogCapture log;
    EXPECT_EQ(ResourceManager::GetLua("ui.main"), c.plain);
    EXPECT_EQ(log.Texts(), c.messages) << c.plain;
  }
  // A length word of exactly the byte count, with tail bytes ignored.
  ResourceManager::Clear();
  Module(EncipherWords({0x64636261, 0x00000065, 5}));
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), "abcde");
}

TEST_F(GetLuaTest, MissingModulesAndBundlesGiveNone) {
  LogCapture log;
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), std::nullopt);  // no script bundle
  EXPECT_FALSE(ResourceManager::IsCached("assets/lua.ab"));
  std::filesystem::create_directories(streaming_ + "/assets");
  bundle_fixture::WriteFile(streaming_ + "/assets/lua.ab", "damaged bundle");
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), std::nullopt);

  Module(Encipher(kSource), "other");
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), std::nullopt);
  EXPECT_EQ(ResourceManager::GetLua("ui/main"), std::nullopt);
  EXPECT_TRUE(log.Texts().empty());
  // The bundle's own loading failure is warned about only in a search folder.
  ResourceManager::Clear();
  std::filesystem::create_directories(overlay_ + "assets");
  bundle_fixture::WriteFile(overlay_ + "assets/lua.ab", "damaged bundle");
  ResourceManager::AddSearchPath(overlay_);
  log.Clear();
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), std::nullopt);
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"LoadAB " + overlay_ + "assets/lua.ab failed"});
}

TEST_F(GetLuaTest, ModulesInADamagedEntryGiveNone) {
  // Stored (uncompressed) so that a byte of the entry's data can be hit.
  const std::string path = streaming_ + "/assets/lua.ab";
  std::filesystem::create_directories(streaming_ + "/assets");
  const std::string body = Encipher(kSource);
  bundle_fixture::WriteZip(path, {{"Assets/Lua/ui/main.lua.bytes", body}}, true);
  std::string zip = bundle_fixture::ReadFile(path);
  auto at = zip.find(body);
  ASSERT_NE(at, std::string::npos);
  zip[at + 5] ^= 0x40;
  bundle_fixture::WriteFile(path, zip);
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), std::nullopt);
}

TEST_F(GetLuaTest, TheEditorReadsPlainFilesWithoutTests) {
  Configure(RuntimePlatform::WindowsEditor);
  Module(Encipher("return 'bundle'"));  // not used in the editor
  auto put = [&](const std::string& rel, const std::string& bytes) {
    std::filesystem::path p = data_ + "/Scripts/lua/" + rel;
    std::filesystem::create_directories(p.parent_path());
    bundle_fixture::WriteFile(p.string(), bytes);
  };
  put("ui/main.lua", "\xEF\xBB\xBFreturn 'editor'");
  put("bom.lua", "\xEF\xBB\xBF");
  put("bad.lua", std::string("\x1bG32", 4));
  put("plain.lua", "return 1");

  LogCapture log;
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), "return 'editor'");
  EXPECT_EQ(ResourceManager::GetLua("bom"), "");
  EXPECT_EQ(ResourceManager::GetLua("bad"), std::string("\x1bG32", 4));
  EXPECT_EQ(ResourceManager::GetLua("plain"), "return 1");
  EXPECT_EQ(ResourceManager::GetLua("missing"), std::nullopt);
  EXPECT_EQ(ResourceManager::GetLua("ui"), std::nullopt);  // a folder
  EXPECT_EQ(ResourceManager::GetLua(std::string("plain\0x", 7)), std::nullopt);
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_FALSE(ResourceManager::IsCached("assets/lua.ab"));
}

TEST_F(GetLuaTest, AModuleRefusedInTheBundleIsNotReadFromFiles) {
  // The same module as a plain editor file and next to the bundle.
  std::filesystem::create_directories(data_ + "/Scripts/lua/ui");
  bundle_fixture::WriteFile(data_ + "/Scripts/lua/ui/main.lua", "return 'from disk'");
  bundle_fixture::WriteFile(streaming_ + "/ui/main.lua", "return 'from disk'");
  Module(Encipher(std::string("\x1bG32", 4)));
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), std::nullopt);
  ResourceManager::Clear();
  Module("garbage!");
  EXPECT_EQ(ResourceManager::GetLua("ui.main"), std::nullopt);
}

}  // namespace
