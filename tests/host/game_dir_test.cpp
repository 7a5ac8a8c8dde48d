#include "host/game_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/android_side.h"
#include "platform/engine/log.h"
#include "platform/java/android_log.h"
#include "platform/java/interop.h"

namespace fs = std::filesystem;
using namespace host;

namespace {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/korvane-host-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

TEST(GameDir, MakesTheWritableFoldersAndKeepsWhatIsThere) {
  TempDir t;
  fs::create_directories(t.path() / "StreamingAssets");
  std::ofstream(t.path() / "StreamingAssets" / "index.txt") << "{}";
  auto r = LayOutGameDir(t.path().string() + "/");
  ASSERT_TRUE(std::holds_alternative<GameDirLayout>(r)) << std::get<std::string>(r);
  auto& l = std::get<GameDirLayout>(r);
  EXPECT_EQ(l.root, t.path().string());
  EXPECT_EQ(l.streamingAssets, t.path().string() + "/StreamingAssets");
  EXPECT_EQ(l.data, t.path().string() + "/Data");
  EXPECT_EQ(l.persistent, t.path().string() + "/Persistent");
  EXPECT_TRUE(fs::is_directory(l.data));
  EXPECT_TRUE(fs::is_directory(l.persistent));
  EXPECT_TRUE(fs::exists(t.path() / "StreamingAssets" / "index.txt"));

  // A second lay-out changes nothing and keeps existing contents.
  std::ofstream(t.path() / "Persistent" / "save.txt") << "1";
  ASSERT_TRUE(std::holds_alternative<GameDirLayout>(LayOutGameDir(t.path().string())));
  EXPECT_TRUE(fs::exists(t.path() / "Persistent" / "save.txt"));
}

TEST(GameDir, RelativeDirsBecomeAbsolute) {
  TempDir t;
  auto cwd = fs::current_path();
  fs::current_path(t.path());
  fs::create_directory("g");
  auto r = LayOutGameDir("./g");
  fs::current_path(cwd);
  ASSERT_TRUE(std::holds_alternative<GameDirLayout>(r));
  EXPECT_EQ(std::get<GameDirLayout>(r).root, (t.path() / "g").string());
}

TEST(GameDir, UnusableDirsGiveOneLineReasons) {
  TempDir t;
  std::ofstream(t.path() / "file") << "x";
  fs::create_directories(t.path() / "blocked");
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
    auto r = LayOutGameDir(c.dir);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.dir;
    auto& reason = std::get<std::string>(r);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos);
  }
}

TEST(AndroidSide, AnswersTheAndroidLogAndJsonObjects) {
  platform::engine::Log::SetStderr(false);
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
  platform::java::JavaRegistry::Clear();
  platform::java::Interop::FollowPlatform();
}
