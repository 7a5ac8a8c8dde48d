// Runs the real `korvane` binary and checks what a user sees: exit status,
// stderr, the log file and the folders it makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/subprocess.h"
#include "tests/common/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using subprocess::ReadFile;
using subprocess::Result;

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = dir_ / "game";
    // The smallest game: an entry module that does nothing.
    fs::create_directories(dir_ / "src" / "lua");
    std::ofstream(dir_ / "src" / "lua" / "main.lua") << "-- nothing to do\n";
    std::ofstream(dir_ / "src" / "index.json") << R"({"mainVersion":"1","minorVersion":"0","scriptVersion":"1"})";
    Result packed = subprocess::Exec(KORVANE_PACK_BIN, {(dir_ / "src").string(), (game_ / "StreamingAssets").string()}, dir_);
    ASSERT_EQ(packed.status, 0) << packed.err;
  }
  Result Korvane(std::vector<std::string> args) { return subprocess::Exec(KORVANE_BIN, std::move(args), dir_); }

  TempDir tmp_;
  fs::path dir_ = tmp_.path(), game_;
};

size_t Lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST_F(RunTest, BadArgumentsGiveAReasonAndTheUsageWithStatus2) {
  std::vector<std::vector<std::string>> cases = {
      {},
      {"run"},
      {"start", game_.string()},
      {"run", game_.string(), "--frames", "ten"},
      {"run", game_.string(), "--platform", "dos"},
      {"run", game_.string(), "--wat"},
  };
  for (auto& args : cases) {
    Result r = Korvane(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(Lines(r.err), 2u) << r.err;
    EXPECT_EQ(r.err.rfind("korvane: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\nusage: korvane run GAME_DIR"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(RunTest, UnusableGameDirGivesOneLineWithStatus2) {
  std::ofstream(dir_ / "plain") << "x";
  for (fs::path p : {dir_ / "absent", dir_ / "plain"}) {
    Result r = Korvane({"run", p.string(), "--frames", "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find(p.string()), std::string::npos) << r.err;
  }
  for (std::string flag : {"--log", "--logcat"}) {
    Result r = Korvane({"run", game_.string(), flag, (dir_ / "no" / "such" / "run.log").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(game_ / "Data")) << flag;
    EXPECT_FALSE(fs::exists(game_ / "Persistent")) << flag;
  }
  // A log file inside the folders the run makes is fine.
  Result r = Korvane({"run", game_.string(), "--frames", "1", "--log", (game_ / "Persistent" / "run.log").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(game_ / "Persistent" / "run.log"));
}

TEST_F(RunTest, BadSimulationFileStopsTheRunBeforeAnyFrameWithFileLineAndReason) {
  fs::path sim = game_ / "simulation.json";
  struct Case {
    std::string text;
    std::string err;
  } cases[] = {
      {"{\n  \"ads\": [\n}", sim.string() + " line 3: invalid JSON: Invalid value.\n"},
      {"{\n\"adz\": {}}", sim.string() + " line 2: no simulated library reads a section \"adz\"\n"},
      {"{\"ads\": {\n\"load\": {\"dealy\": 1}}}", sim.string() + " line 2: unknown key \"dealy\" in ads.load\n"},
  };
  for (auto& c : cases) {
    std::ofstream(sim) << c.text;
    // On every platform: a bad file is bad wherever it runs.
    for (std::string platform : {"android", "linux-player"}) {
      Result r = Korvane({"run", game_.string(), "--frames", "1", "--platform", platform});
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "korvane: " + c.err);
      EXPECT_FALSE(fs::exists(game_ / "Data"));
      EXPECT_FALSE(fs::exists(game_ / "Persistent"));
    }
  }
}

TEST_F(RunTest, AGoodSimulationFileRunsWithOrWithoutASyncContext) {
  std::ofstream(game_ / "simulation.json") << R"({"ads": {"version": "2.0", "load": [{"answer": "error"}]}})";
  for (std::string flag : {"--fps=30", "--no-sync-context"}) {
    Result r = Korvane({"run", game_.string(), "--frames", "3", flag});
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

TEST_F(RunTest, CleanRunMakesTheFoldersAndLogsToStderrAndFile) {
  fs::path log = dir_ / "run.log";
  Result r = Korvane({"run", game_.string(), "--frames", "4", "--platform", "linux-player", "--log", log.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_directory(game_ / "Data"));
  EXPECT_TRUE(fs::is_directory(game_ / "Persistent"));
  std::string file = ReadFile(log);
  EXPECT_EQ(file, r.err);  // the same lines in both places
  EXPECT_NE(file.find("[info] [Host] start " + game_.string() + " on linux-player"), std::string::npos) << file;
  EXPECT_NE(file.find("[info] [Host] stop after 4 frames, 0.13 s, 0 script errors"), std::string::npos) << file;
}

TEST_F(RunTest, FrameLimits) {
  struct Case {
    std::vector<std::string> limit;
    std::string frames;
  } cases[] = {
      {{}, "300"},
      {{"--frames", "0"}, "0"},
      {{"--seconds", "1"}, "30"},
      {{"--seconds", "1", "--fps", "60", "--time-scale", "4"}, "60"},  // real time, not game time
      {{"--seconds", "0.5", "--fps", "10"}, "5"},
  };
  for (auto& c : cases) {
    std::vector<std::string> args{"run", game_.string()};
    args.insert(args.end(), c.limit.begin(), c.limit.end());
    Result r = Korvane(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("[Host] stop after " + c.frames + " frames"), std::string::npos) << r.err;
  }
}

TEST_F(RunTest, HelpAndVersionGoToStdout) {
  Result r = Korvane({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: korvane run GAME_DIR", 0), 0u) << r.out;
  for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  "}) EXPECT_NE(r.out.find(status), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  r = Korvane({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "korvane " KORVANE_VERSION "\n");
  EXPECT_EQ(r.err, "");
}
