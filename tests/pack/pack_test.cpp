#include "tools/pack/pack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/engine/asset_manifest.h"
#include "platform/engine/bundle.h"
#include "platform/engine/log.h"
#include "shell/app_const.h"
#include "shell/xxtea.h"

namespace fs = std::filesystem;
using namespace platform::engine;
using korvane::pack::Pack;
using korvane::pack::PackError;
using korvane::pack::PackOptions;
using Names = std::vector<std::string>;

namespace {

const char* kIndex = R"({"mainVersion":"1","minorVersion":"2","scriptVersion":"10","note":"kept"})";

class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    static std::atomic<int> n{0};
    root_ = fs::path(::testing::TempDir()) / ("pack_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    src_ = root_ / "src";
    out_ = root_ / "out";
    fs::create_directories(src_ / "lua");
    Put("index.json", kIndex);
  }
  void TearDown() override {
    AssetBundle::UnloadAllAssetBundles(true);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void Put(const std::string& rel, const std::string& data) {
    fs::path p = src_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
  }
  korvane::pack::PackSummary Run(std::vector<std::string>* notes = nullptr) {
    PackOptions o{src_, out_, false, nullptr};
    if (notes) o.note = [notes](const std::string& s) { notes->push_back(s); };
    return Pack(o);
  }
  // Modules are stored enciphered with the shell's script key.
  static std::string Plain(const std::string& stored) {
    auto p = XXTEA::Decrypt(XXTEA::Bytes(stored.begin(), stored.end()), App::AppConst::Etaew());
    return p ? std::string(p->begin(), p->end()) : "<does not decipher>";
  }
  std::shared_ptr<AssetBundle> Open(const std::string& name) { return AssetBundle::LoadFromFile((out_ / name).string()); }
  std::string Res2ab() {
    auto b = Open("assets/res2ab.ab");
    if (!b) return "<no bundle>";
    auto t = b->LoadAsset<TextAsset>("Assets/ResDev/res2ab.json");
    return t ? t->text() : "<no map>";
  }
  std::shared_ptr<AssetBundleManifest> Manifest() {
    auto b = Open("assets/ab.ab");
    return b ? b->LoadAsset<AssetBundleManifest>("AssetBundleManifest") : nullptr;
  }

  fs::path root_, src_, out_;
};

TEST_F(PackTest, DefaultBundlesFollowTopFolders) {
  Put("lua/main.lua", "require 'ui.main'");
  Put("lua/ui/main.lua", "return {}");
  Put("lua/README.md", "not a module");
  Put("res/json/sdk/TapTap.json", R"({"clientId":"c"})");
  Put("res/img/icon.png", "PNG");
  std::vector<std::string> notes;
  auto summary = Run(&notes);
  EXPECT_EQ(summary.modules, 2u);
  EXPECT_EQ(summary.resources, 2u);
  EXPECT_EQ(summary.bundles, 5u);
  EXPECT_EQ(notes, Names{"skipped lua/README.md (not a .lua file)"});

  auto lua = Open("assets/lua.ab");
  ASSERT_TRUE(lua);
  EXPECT_EQ(lua->GetAllAssetNames(), (Names{"Assets/Lua/main.lua.bytes", "Assets/Lua/ui/main.lua.bytes"}));
  EXPECT_EQ(Plain(lua->LoadAsset<TextAsset>("Assets/Lua/ui/main.lua.bytes")->text()), "return {}");

  EXPECT_EQ(Res2ab(), R"({"img/icon.png":"assets/img.ab","json/sdk/TapTap.json":"assets/json.ab"})");
  auto json = Open("assets/json.ab");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->GetAllAssetNames(), Names{"Assets/ResDev/json/sdk/TapTap.json"});
  EXPECT_EQ(json->LoadAsset<TextAsset>("Assets/ResDev/json/sdk/TapTap.json")->text(), R"({"clientId":"c"})");
  EXPECT_TRUE(Open("assets/img.ab")->LoadAsset<Texture2D>("Assets/ResDev/img/icon.png"));

  auto m = Manifest();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetAllAssetBundles(),
            (Names{"assets/ab.ab", "assets/img.ab", "assets/json.ab", "assets/lua.ab", "assets/res2ab.ab"}));
  EXPECT_TRUE(m->GetAllDependencies("assets/json.ab").empty());

  std::ifstream in(out_ / "index.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kIndex);
}

TEST_F(PackTest, BundlesJsonAssignsFoldersAndDependencies) {
  Put("lua/main.lua", "");
  Put("res/ui/panel.prefab", "{}");
  Put("res/atlas/ui/buttons.spriteatlas", "a");
  Put("res/atlas/fx/sparks.spriteatlas", "f");
  Put("res/common/font.ttf", "t");
  Put("res/common/deep/x.txt", "x");
  Put("res/common/deep/special/y.txt", "y");
  Put("bundles.json", R"({"bundles":[
    {"name":"assets/ui.ab","folders":["ui","atlas/ui/"],"dependencies":["assets/common.ab"]},
    {"name":"assets/common.ab","folders":["common"]},
    {"name":"assets/special.ab","folders":["common/deep/special"],"dependencies":["assets/ui.ab"]},
    {"name":"assets/lua.ab","dependencies":["assets/common.ab","assets/common.ab"]},
    {"name":"assets/empty.ab"}]})");
  Run();
  EXPECT_EQ(Res2ab(),
            "{\"atlas/fx/sparks.spriteatlas\":\"assets/atlas.ab\",\"atlas/ui/buttons.spriteatlas\":\"assets/ui.ab\","
            "\"common/deep/special/y.txt\":\"assets/special.ab\",\"common/deep/x.txt\":\"assets/common.ab\","
            "\"common/font.ttf\":\"assets/common.ab\",\"ui/panel.prefab\":\"assets/ui.ab\"}");
  EXPECT_EQ(Open("assets/ui.ab")->GetAllAssetNames(),
            (Names{"Assets/ResDev/atlas/ui/buttons.spriteatlas", "Assets/ResDev/ui/panel.prefab"}));
  auto empty = Open("assets/empty.ab");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->GetAllAssetNames().empty());

  auto m = Manifest();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetDirectDependencies("assets/lua.ab"), Names{"assets/common.ab"});
  EXPECT_EQ(m->GetAllDependencies("assets/special.ab"), (Names{"assets/common.ab", "assets/ui.ab"}));
}

TEST_F(PackTest, EmptyLuaFolderGivesEmptyScriptBundleAndWarnsOfTheEntry) {
  std::vector<std::string> notes;
  Run(&notes);
  auto lua = Open("assets/lua.ab");
  ASSERT_TRUE(lua);
  EXPECT_TRUE(lua->GetAllAssetNames().empty());
  EXPECT_EQ(Res2ab(), "{}");
  EXPECT_EQ(notes, Names{"warning: no entry module main (lua/main.lua): the game cannot start"});
  // Bundle lookups ignore case, so Main.lua is the entry as well.
  Put("lua/Main.lua", "");
  notes.clear();
  Run(&notes);
  EXPECT_TRUE(notes.empty()) << notes.front();
}

TEST_F(PackTest, LargeTreesReportProgress) {
  Put("lua/main.lua", "");
  for (int i = 0; i < 149; ++i) Put("lua/m" + std::to_string(i) + ".lua", "return " + std::to_string(i));
  for (int i = 0; i < 100; ++i) Put("res/data/r" + std::to_string(i) + ".txt", "r");
  std::vector<std::string> notes;
  Run(&notes);
  EXPECT_EQ(notes, (Names{"100 files read", "200 files read"}));
  EXPECT_EQ(Open("assets/lua.ab")->GetAllAssetNames().size(), 150u);
}

TEST_F(PackTest, RepackingReplacesTheOutput) {
  Put("lua/main.lua", "return 1");
  Run();
  Put("lua/main.lua", "return 2");
  Run();
  EXPECT_EQ(Plain(Open("assets/lua.ab")->LoadAsset<TextAsset>("main.lua")->text()), "return 2");
}

TEST_F(PackTest, BadInputStopsBeforeWritingAnything) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // written on top of the base tree
    const char* reason;                         // fragment of the message
    bool drop_index = false;
    bool drop_lua = false;
  };
  const std::vector<Case> cases = {
      {"no index", {}, "index.json", true},
      {"no lua", {}, "no lua folder", false, true},
      {"index not json", {{"index.json", "{"}}, "index.json:"},
      {"version not a whole number", {{"index.json", R"({"mainVersion":"1.0","minorVersion":"0","scriptVersion":"0"})"}}, "\"mainVersion\""},
      {"version a number", {{"index.json", R"({"mainVersion":"1","minorVersion":0,"scriptVersion":"0"})"}}, "\"minorVersion\""},
      {"version too big", {{"index.json", R"({"mainVersion":"1","minorVersion":"0","scriptVersion":"2147483648"})"}}, "\"scriptVersion\""},
      {"version missing", {{"index.json", R"({"mainVersion":"1","minorVersion":"0"})"}}, "\"scriptVersion\" is missing"},
      {"version holding NUL", {{"index.json", R"({"mainVersion":"1\u0000","minorVersion":"0","scriptVersion":"0"})"}}, "\"mainVersion\""},
      {"module with comma", {{"lua/a,b.lua", ""}}, "comma or colon"},
      {"module with colon", {{"lua/ui/a:b.lua", ""}}, "comma or colon"},
      {"module folder with dot", {{"lua/a.b/c.lua", ""}}, "hold a dot"},
      {"modules differing in case", {{"lua/Main.lua", ""}, {"lua/main.lua", ""}}, "letter case"},
      {"resource with comma", {{"res/x/a,b.txt", ""}}, "contains a comma"},
      {"resource with colon", {{"res/x/a:b.txt", ""}}, "contains a colon"},
      {"resource ending in blank", {{"res/x/a.txt ", ""}}, "white space"},
      {"resource with backslash n", {{"res/x/a\\n.txt", ""}}, "backslash"},
      {"resource in res root", {{"res/loose.txt", ""}}, "directly in res/"},
      {"resources differing in case", {{"res/x/A.txt", ""}, {"res/x/a.txt", ""}}, "letter case"},
      {"reserved default bundle", {{"res/ab/a.txt", ""}}, "reserved"},
      {"bundles.json not json", {{"bundles.json", "["}}, "bundles.json:"},
      {"bundles.json unknown member", {{"bundles.json", R"({"bundles":[{"name":"assets/a.ab","folder":["x"]}]})"}}, "unknown member"},
      {"bundle name escapes", {{"bundles.json", R"({"bundles":[{"name":"assets/../../evil.ab"}]})"}}, "plain relative path"},
      {"bundle name outside assets", {{"bundles.json", R"({"bundles":[{"name":"/tmp/evil.ab"}]})"}}, "must start with"},
      {"bundle name with comma", {{"bundles.json", R"({"bundles":[{"name":"assets/a,b.ab"}]})"}}, "comma"},
      {"bundle listed twice", {{"bundles.json", R"({"bundles":[{"name":"assets/a.ab"},{"name":"assets/a.ab"}]})"}}, "listed twice"},
      {"missing folder", {{"bundles.json", R"({"bundles":[{"name":"assets/a.ab","folders":["nowhere"]}]})"}}, "does not exist"},
      {"folder listed twice", {{"res/x/a.txt", ""}, {"bundles.json", R"({"bundles":[{"name":"assets/a.ab","folders":["x"]},{"name":"assets/b.ab","folders":["x/"]}]})"}}, "listed twice"},
      {"folder escapes", {{"bundles.json", R"({"bundles":[{"name":"assets/a.ab","folders":["../lua"]}]})"}}, "plain path"},
      {"resources in manifest bundle", {{"res/x/a.txt", ""}, {"bundles.json", R"({"bundles":[{"name":"assets/ab.ab","folders":["x"]}]})"}}, "cannot hold resources"},
      {"unknown dependency", {{"bundles.json", R"({"bundles":[{"name":"assets/a.ab","dependencies":["assets/b.ab"]}]})"}}, "unknown bundle"},
      {"self dependency", {{"bundles.json", R"({"bundles":[{"name":"assets/a.ab","dependencies":["assets/a.ab"]}]})"}}, "itself"},
      {"clip not json", {{"res/anim/run.anim", "{"}}, "res/anim/run.anim: invalid JSON"},
      {"material colour", {{"res/mat/a.mat", R"({"colors": {"_Color": "red"}})"}}, "res/mat/a.mat: colour \"_Color\""},
      {"shader without name", {{"res/sh/a.shader", "{}"}}, "res/sh/a.shader: \"name\" is missing"},
      {"controller clip twice", {{"res/c/a.controller", R"({"clips": [{"name": "a"}, {"name": "a"}]})"}}, "listed twice"},
      {"template component", {{"res/fx/a.prefab", R"({"components": [{"type": "Light"}]})"}}, "unknown component type"},
      {"dependency cycle",
       {{"bundles.json", R"({"bundles":[{"name":"assets/a.ab","dependencies":["assets/b.ab"]},
                                        {"name":"assets/b.ab","dependencies":["assets/c.ab"]},
                                        {"name":"assets/c.ab","dependencies":["assets/a.ab"]}]})"}},
       "dependency cycle: assets/a.ab -> assets/b.ab -> assets/c.ab -> assets/a.ab"},
  };
  for (auto& c : cases) {
    std::error_code ec;
    fs::remove_all(src_, ec);
    fs::remove_all(out_, ec);
    fs::create_directories(src_);
    if (!c.drop_lua) Put("lua/main.lua", "");
    if (!c.drop_index) Put("index.json", kIndex);
    for (auto& [rel, data] : c.files) Put(rel, data);
    try {
      Run();
      ADD_FAILURE() << c.name << ": packed";
    } catch (const PackError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
    EXPECT_FALSE(fs::exists(out_)) << c.name;
  }
}

TEST(PackDependencies, LongChainsAreWalkedWithoutRecursion) {
  // A 100,000-bundle chain; a call per level would overflow the stack.
  const int n = 100000;
  std::map<std::string, std::vector<std::string>> chain;
  auto name = [](int i) { return "assets/b" + std::to_string(i) + ".ab"; };
  for (int i = 0; i < n; ++i) chain[name(i)] = i + 1 < n ? std::vector<std::string>{name(i + 1)} : std::vector<std::string>{};
  EXPECT_NO_THROW(korvane::pack::CheckNoCycle(chain));

  chain[name(n - 1)] = {name(n - 3)};
  try {
    korvane::pack::CheckNoCycle(chain);
    ADD_FAILURE() << "cycle not found";
  } catch (const PackError& e) {
    EXPECT_STREQ(e.what(), ("dependency cycle: " + name(n - 3) + " -> " + name(n - 2) + " -> " + name(n - 1) +
                            " -> " + name(n - 3)).c_str());
  }
}

TEST_F(PackTest, AFailureWhileWritingLeavesTheOldOutputAndNoPartialFolder) {
  Put("lua/main.lua", "v = 1");
  Run();
  // The second bundle's folder would be the first bundle's file: found only
  // when writing.
  Put("lua/main.lua", "v = 2");
  Put("bundles.json", R"({"bundles":[{"name":"assets/a.ab"},{"name":"assets/a.ab/b.ab"}]})");
  EXPECT_THROW(Run(), PackError);
  EXPECT_EQ(Plain(Open("assets/lua.ab")->LoadAsset<TextAsset>("main.lua")->text()), "v = 1");
  EXPECT_FALSE(fs::exists(out_ / "assets" / "a.ab"));
  std::vector<std::string> beside;
  for (auto& e : fs::directory_iterator(root_)) beside.push_back(e.path().filename().string());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (Names{"out", "src"}));
}

TEST_F(PackTest, AnOutputFolderHoldingOtherFilesIsNotReplaced) {
  Put("lua/main.lua", "");
  fs::create_directories(out_);
  std::ofstream(out_ / "notes.txt") << "mine";
  try {
    Run();
    ADD_FAILURE() << "packed";
  } catch (const PackError& e) {
    EXPECT_NE(std::string(e.what()).find("holds notes.txt, which the packer did not write"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(fs::exists(out_ / "notes.txt"));
}

TEST_F(PackTest, LinksMustStayInsideTheSourceTreeAndFilesBeRegular) {
  std::ofstream(root_ / "secret.txt") << "outside";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* reason;  // nullptr: packs
  };
  const fs::path x = src_ / "res" / "x";
  const Case cases[] = {
      {"link to a file inside", [&] { Put("res/y/real.txt", "r"); fs::create_symlink("../y/real.txt", x / "alias.txt"); },
       nullptr},
      {"link to a file outside", [&] { fs::create_symlink(root_ / "secret.txt", x / "leak.txt"); },
       "outside the source tree"},
      {"link to a folder outside", [&] { fs::create_directory_symlink(root_, x / "up"); }, "outside the source tree"},
      {"link to a folder holding it", [&] { fs::create_directory_symlink("..", x / "loop"); },
       "a symbolic link to a folder that holds it"},
      {"dangling link", [&] { fs::create_symlink("nowhere.txt", x / "gone.txt"); }, "leads nowhere"},
      {"pipe", [&] { ASSERT_EQ(::mkfifo((x / "pipe").c_str(), 0600), 0); }, "not a regular file"},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    fs::remove_all(src_ / "res", ec);
    fs::remove_all(out_, ec);
    Put("lua/main.lua", "");
    Put("res/x/a.txt", "a");
    c.make();
    try {
      Run();
      EXPECT_EQ(c.reason, nullptr) << c.name << ": packed";
    } catch (const PackError& e) {
      ASSERT_NE(c.reason, nullptr) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
      EXPECT_FALSE(fs::exists(out_)) << c.name;
    }
  }
}

TEST_F(PackTest, OutputInsideSourcesIsRefused) {
  Put("res/x/a.txt", "");
  PackOptions o{src_, src_ / "res" / "out", false, nullptr};
  EXPECT_THROW(Pack(o), PackError);
}

// Runs the tool; returns the exit status and its stderr.
std::pair<int, std::string> RunTool(const std::string& args) {
  std::string cmd = std::string(KORVANE_PACK_BIN) + " " + args + " 2>&1 >/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string err;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) err.append(buf, n);
  int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

TEST_F(PackTest, ToolExitsWithOneLineReason) {
  Put("lua/main.lua", "");
  auto [ok, ok_err] = RunTool(src_.string() + " " + out_.string());
  EXPECT_EQ(ok, 0) << ok_err;
  EXPECT_TRUE(fs::exists(out_ / "assets" / "lua.ab"));

  Put("lua/bad,name.lua", "");
  auto [bad, bad_err] = RunTool(src_.string() + " " + (root_ / "out2").string());
  EXPECT_EQ(bad, 1);
  EXPECT_EQ(bad_err.rfind("korvane-pack: ", 0), 0u) << bad_err;
  EXPECT_EQ(std::count(bad_err.begin(), bad_err.end(), '\n'), 1) << bad_err;

  for (const char* args : {"", "only-one", "a b c", "a b --fast"}) {
    auto [status, err] = RunTool(args);
    EXPECT_EQ(status, 2) << args;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
