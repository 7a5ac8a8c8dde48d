/*
 * Checks how a game folder is accepted or refused before a run, and how the simulated Android side
 * answers Java calls. LayOutGameDir returns either a layout of absolute paths or a one-line
 * reason, and it only inspects the folder. MakeWritableFolders then creates what the layout names
 * and returns the folders it made, which RemoveMadeFolders can take away again. Each test works on
 * real files in its own temporary folder.
 */
#include "host/game_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/android_side.h"
#include "platform/engine/log.h"
#include "platform/java/android_log.h"
#include "platform/java/interop.h"
#include "tests/common/temp_dir.h"

namespace fs = std::filesystem;
using namespace host;

TEST(GameDir, MakesTheWritableFoldersAndKeepsWhatIsThere) {
  TempDir t;
  fs::create_directories(t.path() / "StreamingAssets");
  std::ofstream(t.path() / "StreamingAssets" / "index.txt") << "{}";
  // The trailing slash is deliberate: the root must come back without it, so that the paths built
  // from it hold no double slash.
  auto r = LayOutGameDir(t.path().string() + "/", GameKind::Packaged);
  ASSERT_TRUE(std::holds_alternative<GameDirLayout>(r)) << std::get<std::string>(r);
  auto& l = std::get<GameDirLayout>(r);
  EXPECT_EQ(l.root, t.path().string());
  EXPECT_EQ(l.streamingAssets, t.path().string() + "/StreamingAssets");
  EXPECT_EQ(l.data, t.path().string() + "/Data");
  EXPECT_EQ(l.persistent, t.path().string() + "/Persistent");
  EXPECT_FALSE(fs::exists(l.data));  // the check makes nothing
  auto made = MakeWritableFolders(l);
  ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(made));
  EXPECT_EQ(std::get<std::vector<std::string>>(made), (std::vector<std::string>{l.data, l.persistent}));
  EXPECT_TRUE(fs::is_directory(l.data));
  EXPECT_TRUE(fs::is_directory(l.persistent));
  EXPECT_TRUE(fs::exists(t.path() / "StreamingAssets" / "index.txt"));

  // A second time makes nothing and keeps existing contents.
  std::ofstream(t.path() / "Persistent" / "save.txt") << "1";
  // Both folders exist by now, so the returned list is empty. A caller that undoes only what it
  // made would then remove nothing.
  made = MakeWritableFolders(l);
  EXPECT_TRUE(std::get<std::vector<std::string>>(made).empty());
  RemoveMadeFolders({l.data, l.persistent});  // only empty folders go
  EXPECT_FALSE(fs::exists(l.data));
  EXPECT_TRUE(fs::exists(t.path() / "Persistent" / "save.txt"));
}

// A relative path is resolved against the working directory at the time of the call. The directory
// belongs to the whole process, so it is put back before the assertion, which could otherwise
// leave the test early with it changed. An assets folder without an index.txt is enough for a
// packaged game.
TEST(GameDir, RelativeDirsBecomeAbsolute) {
  TempDir t;
  auto cwd = fs::current_path();
  fs::current_path(t.path());
  fs::create_directories("g/StreamingAssets/assets");
  auto r = LayOutGameDir("./g", GameKind::Packaged);
  fs::current_path(cwd);
  ASSERT_TRUE(std::holds_alternative<GameDirLayout>(r));
  EXPECT_EQ(std::get<GameDirLayout>(r).root, (t.path() / "g").string());
}

TEST(GameDir, UnusableDirsGiveOneLineReasons) {
  TempDir t;
  std::ofstream(t.path() / "file") << "x";
  fs::create_directories(t.path() / "blocked");
  // A plain file takes the name of the writable folder. StreamingAssets is missing as well, yet
  // the reason must name Persistent.
  std::ofstream(t.path() / "blocked" / "Persistent") << "not a folder";
  struct Case {
    std::string dir;
    std::string reason;
  } cases[] = {
      {(t.path() / "missing").string(), "no such folder"},
      {(t.path() / "file").string(), "not a folder"},
      {(t.path() / "blocked").string(), "Persistent is not a folder"},
  };
  for (auto& c : cases) {
    auto r = LayOutGameDir(c.dir, GameKind::Packaged);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.dir;
    auto& reason = std::get<std::string>(r);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos);
  }
}

// A folder holding no game of the run's kind is refused with a hint at the
// likely mistake, and nothing is made in it.
TEST(GameDir, FoldersWithoutAGameAreRefusedWithAHintAndLeftAlone) {
  struct Case {
    std::vector<std::string> files;  // made in GAME_DIR; a trailing '/' makes a folder
    GameKind kind;
    std::string hint;  // "G" stands for GAME_DIR as given
  } cases[] = {
      {{}, GameKind::Packaged, "G/StreamingAssets is missing: pack the game into it"},
      {{"StreamingAssets/"}, GameKind::Packaged, "G/StreamingAssets holds neither index.txt nor assets/: pack"},
      {{"assets/", "index.txt"}, GameKind::Packaged,
       "G/StreamingAssets is missing, but G/assets/ is here: pack into GAME_DIR/StreamingAssets"},
      {{"index.txt"}, GameKind::Packaged, "G/StreamingAssets is missing, but G/index.txt is here: pack into"},
      {{"lua/main.lua", "index.json", "StreamingAssets/"}, GameKind::Packaged,
       "G/lua/main.lua is here: this is a source tree, pack it first"},
      {{"Data/Scripts/lua/"}, GameKind::Packaged, "but G/Data/Scripts/lua/ is here: editor scripts run with"},
      {{}, GameKind::EditorScripts, "G/Data/Scripts/lua/ is missing: editor platforms read"},
      {{"lua/main.lua"}, GameKind::EditorScripts,
       "G/Data/Scripts/lua/ is missing, but G/lua/main.lua is here: editor runs read the scripts from "
       "GAME_DIR/Data/Scripts/lua/"},
      {{"StreamingAssets/index.txt"}, GameKind::EditorScripts, "but G/StreamingAssets/ holds a packaged game"},
  };
  for (auto& c : cases) {
    TempDir t;
    const fs::path g = t.path() / "g";
    fs::create_directories(g);
    for (auto& f : c.files) {
      if (f.back() == '/') {
        fs::create_directories(g / f);
      } else {
        // The parent folders come first, because opening an ofstream does not create them.
        fs::create_directories((g / f).parent_path());
        std::ofstream(g / f) << "x";
      }
    }
    // Counts all entries at every depth, so a folder made anywhere inside g would change the
    // number compared at the end.
    auto before = std::distance(fs::recursive_directory_iterator(g), fs::recursive_directory_iterator());
    auto r = LayOutGameDir(g.string() + "/", c.kind);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.hint;
    std::string hint = c.hint;
    // Replaces the placeholder G by the real path and then skips the inserted text, so the path
    // itself is never searched. "GAME_DIR/" stays as it is, since no G stands right before its
    // slash.
    for (size_t at = 0; (at = hint.find("G/", at)) != std::string::npos; at += g.string().size())
      hint.replace(at, 1, g.string());
    EXPECT_NE(std::get<std::string>(r).find(hint), std::string::npos) << std::get<std::string>(r);
    EXPECT_EQ(std::get<std::string>(r).find('\n'), std::string::npos);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(g), fs::recursive_directory_iterator()), before)
        << c.hint;
  }
}

// Without StreamingAssets this folder would be refused for a packaged run, but an editor run reads
// loose scripts and accepts it.
TEST(GameDir, EditorRunsNeedOnlyTheirScriptFolder) {
  TempDir t;
  fs::create_directories(t.path() / "Data" / "Scripts" / "lua");
  EXPECT_TRUE(std::holds_alternative<GameDirLayout>(LayOutGameDir(t.path().string(), GameKind::EditorScripts)));
}

// Calls the simulated Java classes by name, as engine code would. The level method "e" must give
// the "E/" prefix in the captured line, and a JSON object must keep a value between two calls.
TEST(AndroidSide, AnswersTheAndroidLogAndJsonObjects) {
  platform::engine::Log::SetStderr(false);
  // Java calls are switched on by hand, because this test does not run under an Android platform
  // setting.
  platform::java::Interop::SetEnabled(true);
  RegisterSimulatedAndroid();
  platform::java::AndroidLog::SetStderr(false);
  platform::java::AndroidLogCapture cap;
  platform::java::JavaClass log("android.util.Log");
  log.CallStatic<int32_t>("e", "Ostrel", "===> Game.Awake Native");
  EXPECT_EQ(cap.Lines(), std::vector<std::string>{"E/Ostrel: ===> Game.Awake Native"});
  platform::java::AndroidLog::SetStderr(true);
  platform::java::JavaObject json("org.json.JSONObject");
  json.Call("put", "a", 1);
  EXPECT_EQ(json.Call<std::string>("toString"), R"({"a":1})");
  // The registry and the interop switch are shared by the whole process, so both are reset for the
  // tests that run afterwards.
  platform::java::JavaRegistry::Clear();
  platform::java::Interop::FollowPlatform();
}
