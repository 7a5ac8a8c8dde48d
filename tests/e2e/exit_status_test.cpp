// What a build script sees of `korvane run` and `korvane-pack`: exit
// statuses, the stop line's count of script errors, refused game folders
// and the packer's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace e2e {
namespace {

// The smallest complete game: the given code as module main plus an index. Cases that need a game
// without main build their Source by hand.
Source Game(const std::string& mainCode) {
  Source s;
  s.lua["main"] = mainCode;
  s.index = IndexJson(1, 0, 1);
  return s;
}

// Timers whose callbacks raise, each once.
std::string FailingTimers(int n) {
  // For n = 2 this gives two lines, raising 'timer 0' and 'timer 1'. Both are due at 0.1 s, well
  // inside the 30 frames (1.00 s) that the runs last, so n errors are expected on the stop line.
  std::string code;
  for (int i = 0; i < n; ++i)
    code += "App.TimerManager.Instance:Delay(function() error('timer " + std::to_string(i) + "') end, 0.1)\n";
  return code;
}

class ExitStatus : public GameRun {};

// A failed start-up gives status 1 even without --strict. Errors raised later, by timers, leave
// the status at 0 unless --strict is given, yet both kinds are counted on the stop line.
TEST_F(ExitStatus, FailedStartUpsGive1AndCaughtErrorsCountOnTheStopLine) {
  struct Case {
    const char* name;
    Source src;
    std::vector<std::string> options;
    int status;
    const char* stop;  // the end of the stop line
  } cases[] = {
      {"clean", Game("print('[fixture] up')\n"), {}, 0, ", 0 script errors"},
      {"clean, strict", Game("print('[fixture] up')\n"), {"--strict"}, 0, ", 0 script errors"},
      {"no main", Source{{{"other", "x = 1"}}, {}, IndexJson(1, 0, 1)}, {}, 1, ", 1 script error"},
      {"main raises", Game("error('entry failed')\n"), {}, 1, ", 1 script error"},
      {"errors during the run", Game(FailingTimers(2)), {}, 0, ", 2 script errors"},
      {"errors during the run, strict", Game(FailingTimers(2)), {"--strict"}, 1, ", 2 script errors"},
  };
  for (auto& c : cases) {
    for (const char* platform : {"linux-player", "android"}) {
      SCOPED_TRACE(std::string(c.name) + " on " + platform);
      // Each pass starts without the game folder, so neither the previous package nor files left
      // by the previous run can affect the result.
      fs::remove_all(game_);
      Pack(c.src, Streaming(), "game");
      std::vector<std::string> options{"--platform", platform, "--frames", "30"};
      options.insert(options.end(), c.options.begin(), c.options.end());
      auto log = Run(options, c.status);
      // back() on an empty vector is undefined, so the test must end here if nothing was logged.
      ASSERT_FALSE(log.empty()) << last_.err;
      // Compared whole and against the last entry: nothing may be logged after the stop line, and
      // the count must be worded "1 script error" but "2 script errors".
      EXPECT_EQ(log.back().text, std::string("[Host] stop after 30 frames, 1.00 s") + c.stop);
    }
  }
}

// No packing here: the editor platform reads loose scripts from Data/Scripts/lua, so the broken
// source reaches the engine as written and the error can name main:1.
TEST_F(ExitStatus, ASyntaxErrorOfAnEditorScriptFailsTheStartUp) {
  WriteFile(game_ / "Data" / "Scripts" / "lua" / "main.lua", "local x = = 1\n");
  auto log = Run({"--platform", "linux-editor", "--frames", "2"}, 1);
  int at = Find(log, "error", "===> Game.Start Catch Exception: ");
  ASSERT_GE(at, 0) << ::testing::PrintToString(Lines(log));
  EXPECT_NE(log[at].text.find("main:1:"), std::string::npos) << log[at].text;
}

TEST_F(ExitStatus, PrintWritesOneInfoLineToTheLog) {
  Pack(Game("print('[fixture]', 1, nil, true, 2.5)\nprint()\n"), Streaming(), "game");
  auto log = Run({"--platform", "linux-player", "--frames", "1"});
  int at = Find(log, "info", "[fixture]\t");
  ASSERT_GE(at, 0) << ::testing::PrintToString(Lines(log));
  EXPECT_EQ(log[at].text, "[fixture]\t1\tnil\ttrue\t2.5");
  ASSERT_LT(at + 1, int(log.size()));
  // print() without arguments still writes an entry, with empty text. Joining level and text lets
  // one comparison check both.
  EXPECT_EQ(log[at + 1].level + "|" + log[at + 1].text, "info|");
  EXPECT_EQ(last_.out, "");  // nothing on stdout
}

// The folders a newcomer gets wrong, each refused with a hint before
// anything is made in it.
TEST_F(ExitStatus, FoldersHoldingNoGameAreRefusedWith2AndAHint) {
  const Source src = Game("print('[fixture] up')\n");
  struct Case {
    const char* name;
    // Fills the game folder. It is called inside the loop, after the folder has been emptied, so
    // the cases stay independent of each other.
    std::function<void()> make;
    std::string platform;
    std::string hint;  // "G" stands for the game folder
  } cases[] = {
      {"packed into GAME_DIR itself",
       [&] { Pack(src, game_, "game"); },
       "android",
       "G/StreamingAssets is missing, but G/assets/ is here: pack into GAME_DIR/StreamingAssets"},
      {"a source tree", [&] { Tree(src, "game", game_); }, "android",
       "G/lua/main.lua is here: this is a source tree, pack it first"},
      {"an empty folder", [] {}, "linux-player", "G/StreamingAssets is missing: pack the game into it"},
      {"an editor run without scripts", [&] { Pack(src, Streaming(), "game"); }, "linux-editor",
       "G/Data/Scripts/lua/ is missing, but G/StreamingAssets/ holds a packaged game"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(game_);
    fs::create_directories(game_);
    c.make();
    fs::path log = dir_ / "refused.log";
    // Calls the tool directly because Run would go on to read the log, and a refused run must not
    // even create that file.
    Result r = Exec(KORVANE_BIN, {"run", game_.string(), "--platform", c.platform, "--log", log.string()}, dir_);
    EXPECT_EQ(r.status, 2);
    std::string hint = "korvane: " + c.hint;
    // Turns "G/lua" into "<game folder>/lua". Moving on by the length of the inserted path leaves
    // at on the slash after it, so a "G/" inside the path itself is not replaced again.
    for (size_t at = 0; (at = hint.find("G/", at)) != std::string::npos; at += game_.string().size())
      hint.replace(at, 1, game_.string());
    EXPECT_EQ(r.err.rfind(hint, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(game_ / "Data"));
    EXPECT_FALSE(fs::exists(game_ / "Persistent"));
    EXPECT_FALSE(fs::exists(log));
  }
}

TEST_F(ExitStatus, ThePackerChecksEveryModuleAndWarnsOfAMissingEntry) {
  Source broken = Game("return 1\n");
  broken.lua["ui.panel"] = "local x = = 1\n";
  fs::path tree = Tree(broken, "broken");
  // The syntax check must not depend on --compile: packing plain source has to reject the same
  // module with the same message.
  for (bool compile : {false, true}) {
    SCOPED_TRACE(compile ? "compiled" : "source");
    std::vector<std::string> args{tree.string(), (dir_ / "out").string()};
    if (compile) args.push_back("--compile");
    Result r = Exec(KORVANE_PACK_BIN, args, dir_);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("korvane-pack: cannot compile module ui.panel: ui.panel:1: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // One bad module stops the whole pack, although main is valid. The second pass also relies on
    // this, since it uses the same output folder.
    EXPECT_FALSE(fs::exists(dir_ / "out"));
  }

  // A missing entry module, unlike a syntax error, is only a warning: the status stays 0 and the
  // package is still written.
  Source noEntry{{{"other", "return 1"}}, {}, IndexJson(1, 0, 1)};
  Result r = Exec(KORVANE_PACK_BIN, {Tree(noEntry, "no-entry").string(), (dir_ / "out").string()}, dir_);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("korvane-pack: warning: no entry module main (lua/main.lua): the game cannot start\n"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "out" / "assets" / "lua.ab"));
}

TEST_F(ExitStatus, ThePackerHasHelpAndVersion) {
  Result r = Exec(KORVANE_PACK_BIN, {"--help"}, dir_);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: korvane-pack SRC_DIR OUT_DIR [--compile]\n", 0), 0u) << r.out;
  r = Exec(KORVANE_PACK_BIN, {"--version"}, dir_);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "korvane-pack " KORVANE_VERSION "\n");
}

}  // namespace
}  // namespace e2e
