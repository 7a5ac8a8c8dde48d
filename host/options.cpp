/*
 * Turns the command line into an Options value or a one-line error, and holds the usage texts.
 * ParseArgs settles the command first, then walks the arguments of run and looks each option up in
 * the table from Specs(). An entry's handler parses the value and writes the matching field, so a
 * new option needs an entry there, a field in Options and a mention in the texts. Rules that tie
 * two options together are checked after the walk, when their order no longer matters.
 */
#include "host/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/engine/ascii.h"

namespace host {
namespace {

// Read both ways, by ParsePlatform and PlatformName, so each name and each value should stand here
// once only; the first match would hide a second.
constexpr std::pair<std::string_view, RuntimePlatform> kPlatforms[] = {
    {"android", RuntimePlatform::Android},
    {"ios", RuntimePlatform::IPhonePlayer},
    {"linux-player", RuntimePlatform::LinuxPlayer},
    {"linux-editor", RuntimePlatform::LinuxEditor},
    {"windows-player", RuntimePlatform::WindowsPlayer},
    {"windows-editor", RuntimePlatform::WindowsEditor},
    {"mac-player", RuntimePlatform::OSXPlayer},
    {"mac-editor", RuntimePlatform::OSXEditor},
};

constexpr std::pair<std::string_view, NetworkReachability> kNetworks[] = {
    {"wifi", NetworkReachability::ReachableViaLocalAreaNetwork},
    {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
    {"none", NetworkReachability::NotReachable},
};

// The whole text must be one number: from_chars skips no blanks and takes no plus sign, and the
// end check refuses leftovers. So 12 and 007 pass, while an empty text, 12x, -1 and a number
// beyond int64_t give nullopt.
std::optional<int64_t> ParseCount(std::string_view s) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// from_chars also reads inf and nan, which the isfinite test turns away; without it nan would
// pass, as nan < 0 is false. 1e3 is accepted as 1000, and the decimal sign is a point in any
// locale.
std::optional<double> ParseAmount(std::string_view s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

// One option of `run`. A handler returns an error text, or nothing.
struct OptionSpec {
  std::string_view name;
  bool takesValue;
  // Gets an empty value when takesValue is false. The text it returns becomes the UsageError
  // message unchanged.
  std::function<std::optional<std::string>(Options&, std::string_view)> apply;
};

std::optional<std::string> Bad(std::string_view option, std::string_view value, std::string_view want) {
  return "invalid value '" + std::string(value) + "' for " + std::string(option) + " (" + std::string(want) + ")";
}

// An option whose value `parse` reads into `field`; `want` words the error.
template <class Field, class Parsed>
OptionSpec Valued(std::string_view name, Field Options::*field, std::optional<Parsed> (*parse)(std::string_view),
                  std::string_view want) {
  // Captures name and want as views, so their text must outlive the table; the string literals
  // passed in Specs() do.
  return {name, true, [=](Options& o, std::string_view v) -> std::optional<std::string> {
            auto x = parse(v);
            if (!x) return Bad(name, v, want);
            // The cast lets parser and field differ in type: --time-scale is parsed as double and
            // stored as float, and --frames fills an optional.
            o.*field = static_cast<Field>(*x);
            return std::nullopt;
          }};
}

// An option without a value that sets `field` to `value`.
OptionSpec Flag(std::string_view name, bool Options::*field, bool value) {
  return {name, false, [=](Options& o, std::string_view) -> std::optional<std::string> {
            o.*field = value;
            return std::nullopt;
          }};
}

// An option naming a file; the name must not be empty.
OptionSpec FileName(std::string_view name, std::string Options::*field) {
  return {name, true, [=](Options& o, std::string_view v) -> std::optional<std::string> {
            // An empty name, as in --log=, has to be refused here, because an empty string in
            // Options means that no file was asked for.
            if (v.empty()) return std::string(name) + " needs a file name";
            o.*field = std::string(v);
            return std::nullopt;
          }};
}

// New options go here.
const std::vector<OptionSpec>& Specs() {
  // Built once, on first use, and const from then on, so ParseArgs can keep a pointer to an entry.
  static const std::vector<OptionSpec> specs = {
      Valued("--platform", &Options::platform, ParsePlatform,
             "android, ios, linux-player, linux-editor, windows-player, windows-editor, mac-player or mac-editor"),
      Valued("--language", &Options::language, ParseLanguage,
             "a system language name such as English or ChineseSimplified"),
      Valued("--network", &Options::network, ParseNetwork, "wifi, carrier or none"),
      Valued("--frames", &Options::frames, ParseCount, "a whole number of frames, 0 or more"),
      Valued("--seconds", &Options::seconds, ParseAmount, "a number of seconds, 0 or more"),
      Valued("--fps", &Options::fps, ParseAmount, "frames per second, 0 or more"),
      Valued("--time-scale", &Options::timeScale, ParseAmount, "a factor, 0 or more"),
      Flag("--realtime", &Options::realtime, true),
      Flag("--no-sync-context", &Options::syncContext, false),
      Valued("--pause-at", &Options::pauseAt, ParseCount, "a whole number of frames, 0 or more"),
      Valued("--resume-at", &Options::resumeAt, ParseCount, "a whole number of frames, 0 or more"),
      FileName("--input", &Options::inputFile),
      FileName("--log", &Options::logFile),
      FileName("--logcat", &Options::logcatFile),
      Flag("--strict", &Options::strict, true),
      Valued("--stats", &Options::statsEvery, ParseAmount, "a number of seconds, 0 or more"),
  };
  return specs;
}

}  // namespace

// Ignores case, so Android and ANDROID both match.
std::optional<RuntimePlatform> ParsePlatform(std::string_view name) {
  for (auto& [n, p] : kPlatforms)
    if (platform::engine::EqualsNoCase(n, name)) return p;
  return std::nullopt;
}

std::string_view PlatformName(RuntimePlatform p) {
  for (auto& [n, v] : kPlatforms)
    if (v == p) return n;
  return "other";
}

std::optional<SystemLanguage> ParseLanguage(std::string_view name) {
  return platform::engine::ParseSystemLanguage(name);
}

// Compares exactly, unlike ParsePlatform: WIFI is refused.
std::optional<NetworkReachability> ParseNetwork(std::string_view name) {
  for (auto& [n, v] : kNetworks)
    if (n == name) return v;
  return std::nullopt;
}

std::string_view NetworkName(NetworkReachability n) {
  for (auto& [name, v] : kNetworks)
    if (v == n) return name;
  return "none";
}

std::string_view UsageLine() {
  return "usage: korvane run GAME_DIR [--platform NAME] [--language NAME] [--network wifi|carrier|none] "
         "[--frames N | --seconds S] [--fps F] [--time-scale X] [--realtime] [--no-sync-context] "
         "[--pause-at FRAME [--resume-at FRAME]] [--input FILE] [--log FILE] [--logcat FILE] [--strict] [--stats S]";
}

// The defaults are spelled out as plain text, so a change to kDefaultFrames or to the initial
// values in Options has to be repeated here by hand.
std::string HelpText() {
  return std::string(UsageLine()) +
         "\n"
         "Runs the game in GAME_DIR (StreamingAssets/, Data/, Persistent/) in the headless player.\n"
         "  --platform NAME    android (default), ios, linux-player, linux-editor, windows-player,\n"
         "                     windows-editor, mac-player, mac-editor\n"
         "  --language NAME    system language by name, any case (default ChineseSimplified)\n"
         "  --network KIND     wifi (default), carrier or none\n"
         "  --frames N         run N frames (default 300)\n"
         "  --seconds S        run until S seconds of real time have passed\n"
         "  --fps F            frames per second of the simulated clock (default 30; 0: frames of length 0)\n"
         "  --time-scale X     game time per real time (default 1)\n"
         "  --realtime         follow the wall clock instead of the simulated one\n"
         "  --no-sync-context  the main thread has no synchronisation context (work from other threads\n"
         "                     reaches the ad runtime's pump instead)\n"
         "  --pause-at FRAME   pause the application once FRAME frames have run\n"
         "  --resume-at FRAME  resume it once FRAME frames have run (after the pause)\n"
         "  --input FILE       feed the UI the timed pointer actions of FILE (docs/input-script.md)\n"
         "  --log FILE         also write the engine log to FILE\n"
         "  --logcat FILE      also write the Android log to FILE (it is never part of the engine log)\n"
         "  --strict           exit with status 1 when any script error was caught during the run\n"
         "  --stats S          log the run's counts (memory, objects, references, queues) after the first\n"
         "                     frame, every S seconds (0: only then) and after the last frame\n"
         "The run ends at the limit or when the game quits. Exit status:\n"
         "  0  the run ended cleanly (script errors caught during the run are counted on the stop line)\n"
         "  1  the start-up failed (the entry script never ran or stopped with an error), an error stopped\n"
         "     the run, or --strict and a script error was caught\n"
         "  2  bad arguments, a GAME_DIR that holds no game, a bad input script, a malformed simulation.json\n"
         "     or an unwritable log file (nothing is then made in GAME_DIR)\n"
         "korvane api prints the script reference (every bound class and member) as Markdown;\n"
         "korvane --version prints the version.\n";
}

std::string VersionLine() { return std::string("korvane ") + KORVANE_VERSION; }

// Stops at the first error, so one message is reported however many arguments are wrong. Options
// are applied from left to right, and a repeated one overwrites the earlier value: --frames 10
// --frames 20 leaves 20.
std::variant<Options, UsageError> ParseArgs(int argc, const char* const* argv) {
  Options o;
  int i = 1;
  // Only the first argument is looked at here; whatever follows it is ignored.
  if (i < argc && (std::string_view(argv[i]) == "-h" || std::string_view(argv[i]) == "--help")) {
    o.help = true;
    return o;
  }
  if (i < argc && std::string_view(argv[i]) == "--version") {
    o.version = true;
    return o;
  }
  if (i >= argc) return UsageError{"missing command (run or api)"};
  if (std::string_view(argv[i]) == "api") {
    o.command = Options::Command::Api;
    if (i + 1 < argc) return UsageError{"api takes no arguments"};
    return o;
  }
  if (std::string_view(argv[i]) != "run") return UsageError{"unknown command '" + std::string(argv[i]) + "'"};
  ++i;
  bool haveDir = false;
  for (; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Wins over everything after it and over a missing GAME_DIR, but an error earlier on the line
    // has already returned. As the value of an option, as in --log -h, it is not seen here.
    if (arg == "-h" || arg == "--help") {
      o.help = true;
      return o;
    }
    // A lone - counts as GAME_DIR, a text such as -x is an unknown option, and -- alone goes on to
    // the table, where it finds no entry. An empty argument lands here too and is refused after
    // the loop as a missing GAME_DIR.
    if (arg.size() < 2 || arg.substr(0, 2) != "--") {
      if (arg.size() > 1 && arg[0] == '-') return UsageError{"unknown option '" + std::string(arg) + "'"};
      if (haveDir) return UsageError{"unexpected argument '" + std::string(arg) + "'"};
      o.gameDir = std::string(arg);
      haveDir = true;
      continue;
    }
    std::string_view name = arg, value;
    bool inlineValue = false;
    // Splits at the first equals sign, so the value may contain more: --log=a=b names the file
    // a=b.
    if (auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    const OptionSpec* spec = nullptr;
    for (auto& s : Specs())
      if (s.name == name) spec = &s;
    if (!spec) return UsageError{"unknown option '" + std::string(name) + "'"};
    if (spec->takesValue && !inlineValue) {
      if (i + 1 >= argc) return UsageError{std::string(name) + " needs a value"};
      // The next argument is the value whatever it looks like. That is how --frames -1 gets as far
      // as ParseCount and is reported as an invalid value.
      value = argv[++i];
    } else if (!spec->takesValue && inlineValue) {
      return UsageError{std::string(name) + " takes no value"};
    }
    if (auto err = spec->apply(o, value)) return UsageError{*err};
  }
  if (!haveDir || o.gameDir.empty()) return UsageError{"missing GAME_DIR"};
  if (o.frames && o.seconds) return UsageError{"--frames and --seconds exclude each other"};
  if (o.resumeAt && !o.pauseAt) return UsageError{"--resume-at needs --pause-at"};
  // Equal numbers are refused as well: PauseOrResume would pause and resume at the same count, and
  // no frame would run paused.
  if (o.resumeAt && *o.resumeAt <= *o.pauseAt) return UsageError{"--resume-at must come after --pause-at"};
  // A simulated clock at 0 fps never advances, so a time limit would never come.
  if (o.seconds && o.fps == 0 && !o.realtime) return UsageError{"--seconds needs --fps above 0 or --realtime"};
  return o;
}

}  // namespace host
