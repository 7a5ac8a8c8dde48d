#include "host/options.h"

#include <gtest/gtest.h>

#include <vector>

using namespace host;

namespace {

std::variant<Options, UsageError> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "korvane");
  return ParseArgs(int(args.size()), args.data());
}

Options ParseOk(std::vector<const char*> args) {
  auto r = Parse(args);
  if (auto* e = std::get_if<UsageError>(&r)) ADD_FAILURE() << e->message;
  return std::holds_alternative<Options>(r) ? std::get<Options>(r) : Options{};
}

}  // namespace

TEST(ParseArgs, Defaults) {
  Options o = ParseOk({"run", "game"});
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.gameDir, "game");
  EXPECT_EQ(o.platform, RuntimePlatform::Android);
  EXPECT_EQ(o.language, SystemLanguage::ChineseSimplified);
  EXPECT_EQ(o.network, NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_FALSE(o.frames);
  EXPECT_FALSE(o.seconds);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.timeScale, 1);
  EXPECT_FALSE(o.realtime);
  EXPECT_TRUE(o.syncContext);
  EXPECT_FALSE(o.pauseAt);
  EXPECT_FALSE(o.resumeAt);
  EXPECT_EQ(o.logFile, "");
}

TEST(ParseArgs, EveryOption) {
  Options o = ParseOk({"run", "--platform", "mac-editor", "--language", "english", "--network=carrier",
                       "--frames", "12", "--fps", "0", "--time-scale", "0.5", "--realtime", "--no-sync-context",
                       "--log", "out.log", "--logcat", "logcat.txt", "dir"});
  EXPECT_EQ(o.gameDir, "dir");
  EXPECT_EQ(o.platform, RuntimePlatform::OSXEditor);
  EXPECT_EQ(o.language, SystemLanguage::English);
  EXPECT_EQ(o.network, NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.fps, 0);
  EXPECT_EQ(o.timeScale, 0.5f);
  EXPECT_TRUE(o.realtime);
  EXPECT_FALSE(o.syncContext);
  EXPECT_EQ(o.logFile, "out.log");
  EXPECT_EQ(o.logcatFile, "logcat.txt");

  EXPECT_EQ(ParseOk({"run", "d", "--seconds", "2.5"}).seconds, 2.5);
  EXPECT_EQ(ParseOk({"run", "d", "--stats", "10"}).statsEvery, 10);
  EXPECT_EQ(ParseOk({"run", "d", "--network", "none"}).network, NetworkReachability::NotReachable);
  EXPECT_EQ(ParseOk({"run", "d", "--language", "CHINESETRADITIONAL"}).language,
            SystemLanguage::ChineseTraditional);
  Options paused = ParseOk({"run", "d", "--pause-at", "3", "--resume-at=7"});
  EXPECT_EQ(paused.pauseAt, 3);
  EXPECT_EQ(paused.resumeAt, 7);
  EXPECT_FALSE(ParseOk({"run", "d", "--pause-at", "0"}).resumeAt);
  EXPECT_TRUE(ParseOk({"--help"}).help);
  EXPECT_TRUE(ParseOk({"run", "-h"}).help);
}

TEST(ParseArgs, PlatformNames) {
  std::pair<const char*, RuntimePlatform> cases[] = {
      {"android", RuntimePlatform::Android},
      {"ios", RuntimePlatform::IPhonePlayer},
      {"linux-player", RuntimePlatform::LinuxPlayer},
      {"linux-editor", RuntimePlatform::LinuxEditor},
      {"windows-player", RuntimePlatform::WindowsPlayer},
      {"windows-editor", RuntimePlatform::WindowsEditor},
      {"mac-player", RuntimePlatform::OSXPlayer},
      {"mac-editor", RuntimePlatform::OSXEditor},
  };
  for (auto& [name, p] : cases) {
    EXPECT_EQ(ParseOk({"run", "d", "--platform", name}).platform, p) << name;
    EXPECT_EQ(PlatformName(p), name);
  }
}

TEST(ParseArgs, NetworkNamesReadBack) {
  for (const char* name : {"wifi", "carrier", "none"}) {
    auto n = ParseNetwork(name);
    ASSERT_TRUE(n) << name;
    EXPECT_EQ(NetworkName(*n), name);
  }
}

TEST(ParseArgs, ErrorsNameTheirCause) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{}, "missing command (run or api)"},
      {{"play", "d"}, "unknown command 'play'"},
      {{"api", "x"}, "api takes no arguments"},
      {{"run"}, "missing GAME_DIR"},
      {{"run", ""}, "missing GAME_DIR"},
      {{"run", "a", "b"}, "unexpected argument 'b'"},
      {{"run", "d", "--bogus"}, "unknown option '--bogus'"},
      {{"run", "d", "-x"}, "unknown option '-x'"},
      {{"run", "d", "--frames"}, "--frames needs a value"},
      {{"run", "d", "--realtime=yes"}, "--realtime takes no value"},
      {{"run", "d", "--platform", "amiga"}, "invalid value 'amiga' for --platform"},
      {{"run", "d", "--platform", "PS4"}, "invalid value 'PS4' for --platform"},
      {{"run", "d", "--language", "Klingon"}, "invalid value 'Klingon' for --language"},
      {{"run", "d", "--network", "lte"}, "invalid value 'lte' for --network"},
      {{"run", "d", "--frames", "-1"}, "invalid value '-1' for --frames"},
      {{"run", "d", "--frames", "1.5"}, "invalid value '1.5' for --frames"},
      {{"run", "d", "--frames", "12x"}, "invalid value '12x' for --frames"},
      {{"run", "d", "--seconds", "nan"}, "invalid value 'nan' for --seconds"},
      {{"run", "d", "--fps", "-30"}, "invalid value '-30' for --fps"},
      {{"run", "d", "--fps", "inf"}, "invalid value 'inf' for --fps"},
      {{"run", "d", "--time-scale", "x"}, "invalid value 'x' for --time-scale"},
      {{"run", "d", "--log", ""}, "--log needs a file name"},
      {{"run", "d", "--logcat", ""}, "--logcat needs a file name"},
      {{"run", "d", "--stats", "-1"}, "invalid value '-1' for --stats"},
      {{"run", "d", "--frames", "3", "--seconds", "1"}, "--frames and --seconds exclude each other"},
      {{"run", "d", "--seconds", "1", "--fps", "0"}, "--seconds needs --fps above 0 or --realtime"},
      {{"run", "d", "--pause-at", "x"}, "invalid value 'x' for --pause-at"},
      {{"run", "d", "--resume-at", "4"}, "--resume-at needs --pause-at"},
      {{"run", "d", "--pause-at", "4", "--resume-at", "4"}, "--resume-at must come after --pause-at"},
  };
  for (auto& c : cases) {
    auto r = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(r)) << c.message;
    const std::string& m = std::get<UsageError>(r).message;
    EXPECT_EQ(m.rfind(c.message, 0), 0u) << "got: " << m;
    EXPECT_EQ(m.find('\n'), std::string::npos) << m;
  }
  // Realtime makes a time limit reachable at 0 fps.
  EXPECT_EQ(ParseOk({"run", "d", "--seconds", "1", "--fps", "0", "--realtime"}).seconds, 1.0);
}
