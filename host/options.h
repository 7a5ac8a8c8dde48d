#pragma once
// Command line of the headless player:
//   korvane run GAME_DIR [--platform NAME] [--language NAME]
//     [--network wifi|carrier|none] [--frames N | --seconds S] [--fps F]
//     [--time-scale X] [--realtime] [--no-sync-context] [--pause-at FRAME [--resume-at FRAME]]
//     [--input FILE] [--log FILE] [--logcat FILE] [--strict] [--stats S]
//   korvane api | --help | --version
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/application.h"

namespace host {

using platform::engine::NetworkReachability;
using platform::engine::RuntimePlatform;
using platform::engine::SystemLanguage;

// Frames run when neither --frames nor --seconds is given.
inline constexpr int64_t kDefaultFrames = 300;

struct Options {
  // run: play GAME_DIR; api: print the script reference.
  enum class Command { Run, Api };
  Command command = Command::Run;
  bool help = false;     // -h / --help: print the usage and stop
  bool version = false;  // --version: print the version and stop
  std::string gameDir;
  RuntimePlatform platform = RuntimePlatform::Android;
  // The game's players are on Chinese-language devices.
  SystemLanguage language = SystemLanguage::ChineseSimplified;
  NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
  // At most one of the two limits; neither means kDefaultFrames frames.
  std::optional<int64_t> frames;
  std::optional<double> seconds;  // real time since start (simulated unless --realtime)
  double fps = 30;
  float timeScale = 1;
  bool realtime = false;
  // False: the main thread has no current synchronisation context.
  bool syncContext = true;
  // The application pauses once this many frames have run, and resumes once
  // resumeAt frames have run (later than the pause).
  std::optional<int64_t> pauseAt;
  std::optional<int64_t> resumeAt;
  // Input script (docs/input-script.md) for the UI's input module.
  std::string inputFile;
  std::string logFile;
  // The Android log's own file (its lines also go to stderr).
  std::string logcatFile;
  // Any script error caught during the run makes the exit status 1.
  bool strict = false;
  // Log the run's counts (memory, objects, references, queues) after the
  // first frame, every this many seconds of real time, and after the last.
  std::optional<double> statsEvery;
};

struct UsageError {
  std::string message;  // one line, without the usage text
};

std::variant<Options, UsageError> ParseArgs(int argc, const char* const* argv);

// "usage: korvane run GAME_DIR [...]", one line.
std::string_view UsageLine();
// The usage line and a short description of each option and exit status.
std::string HelpText();
// "korvane 0.1.0".
std::string VersionLine();

// Names as the command line spells them; nullopt for an unknown name.
std::optional<RuntimePlatform> ParsePlatform(std::string_view name);
std::optional<SystemLanguage> ParseLanguage(std::string_view name);  // enum names, any case
std::optional<NetworkReachability> ParseNetwork(std::string_view name);
std::string_view PlatformName(RuntimePlatform p);
std::string_view NetworkName(NetworkReachability n);

}  // namespace host
