/*
 * Carries one command from its arguments to an exit status. Main parses, answers help and version
 * itself, and hands over to Run or to the script reference. Run first makes the checks that can
 * refuse with status 2: input script, game folder, simulation file, then log files. After that it
 * configures the engine, makes a player, sets up hooks, bindings, UI and first scene in that
 * order, and steps the frames. The scene is torn down before the errors are totalled and the log
 * is closed.
 */
#include "host/host.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <thread>

#include "components/component_shutdown.h"
#include "components/wrap_components.h"
#include "host/android_side.h"
#include "host/first_scene.h"
#include "host/game_dir.h"
#include "host/run_stats.h"
#include "host/startup_hooks.h"
#include "host/ui_input.h"
#include "platform/engine/application.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/sync_context.h"
#include "platform/engine/time.h"
#include "platform/java/android_log.h"
#include "platform/java/interop.h"
#include "platform/lua/registry.h"
#include "services/wrap_services.h"
#include "shell/game.h"

namespace host {
namespace {

namespace eng = platform::engine;

// Goes straight to stderr, since Run refuses before it has switched on the engine log's own stderr
// output.
void Refuse(const std::string& reason) { std::fprintf(stderr, "korvane: %s\n", reason.c_str()); }

// What the shell cannot name itself: the component kinds its shutdown
// destroys and the script bindings of the components and services.
void WireShell() {
  App::RegisterComponentShutdown();
  // Run and PrintScriptReference both come through here, so the reference lists the same bindings
  // a run installs.
  App::Game::ClearBindings();
  App::Game::AddBindings(&App::WrapComponents);
  App::Game::AddBindings(&App::WrapServices);
}

// Pauses or resumes the application once `ran` frames have run.
void PauseOrResume(eng::Player& player, const Options& o, int64_t ran) {
  // Equality is enough because RunFrames calls this with 0 and then with each count in turn, so
  // neither number is stepped over. With --pause-at 10 and --resume-at 12, frames 11 and 12 run
  // paused.
  if (o.pauseAt && ran == *o.pauseAt) player.SetPaused(true);
  if (o.resumeAt && ran == *o.resumeAt) player.SetPaused(false);
}

void LogStats(const char* label, int64_t frame, const App::Game* game) {
  eng::Log::Info(StatsLine(label, frame, eng::Time::realtimeSinceStartupAsDouble(), TakeRunStats(game)));
}

// Steps frames until the limit or a quit request; the number of frames run.
int64_t RunFrames(eng::Player& player, const Options& o, const App::Game* game) {
  // An explicit frame count wins, a time limit alone leaves the count unbounded so that the clock
  // check ends the loop, and neither gives kDefaultFrames. --frames 0 is a limit too: the optional
  // is tested, not its value, and no frame runs.
  const int64_t limit = o.frames ? *o.frames : o.seconds ? std::numeric_limits<int64_t>::max() : kDefaultFrames;
  const auto wallStart = std::chrono::steady_clock::now();
  int64_t n = 0;
  double nextStats = 0;
  // Covers --pause-at 0, which has to act before the first frame.
  PauseOrResume(player, o, 0);
  while (n < limit && !eng::Application::quitRequested()) {
    // Frame lengths add up with rounding; a hair of slack keeps 30 frames at
    // 30 fps equal to one second.
    if (o.seconds && eng::Time::realtimeSinceStartupAsDouble() >= *o.seconds - 1e-9) break;
    player.Step();
    ++n;
    PauseOrResume(player, o, n);
    if (o.statsEvery) {
      const double t = eng::Time::realtimeSinceStartupAsDouble();
      if (n == 1) {
        LogStats("start", n, game);
        nextStats = *o.statsEvery;
      } else if (*o.statsEvery > 0 && t >= nextStats - 1e-9) {
        // One line per frame at most, even when a long frame passes several due times: with
        // --stats 2 and t = 5.1 the loop below moves nextStats from 2 over 4 to 6. An interval of
        // 0 must not get here, as that loop would never end.
        LogStats("every", n, game);
        while (nextStats <= t + 1e-9) nextStats += *o.statsEvery;
      }
    }
    // The deadline is measured from the start, so sleeping errors do not add up: after frame 45 at
    // 30 fps it is 1.5 s. A late frame finds its deadline past and goes on without sleeping. At 0
    // fps there is no deadline, and the division is skipped.
    if (o.realtime && o.fps > 0)
      std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(double(n) / o.fps));
  }
  if (o.statsEvery && n > 0) LogStats("end", n, game);
  return n;
}

}  // namespace

int Run(const Options& o) {
  // The whole script is checked before anything of the run is made.
  std::shared_ptr<platform::ui::InputSource> input;
  if (!o.inputFile.empty()) {
    auto loaded = LoadInputScript(o.inputFile);
    if (auto* reason = std::get_if<std::string>(&loaded)) {
      Refuse(*reason);
      return kExitUsage;
    }
    input = std::get<std::shared_ptr<platform::ui::InputSource>>(std::move(loaded));
  }
  auto laid = LayOutGameDir(o.gameDir, eng::IsEditorPlatform(o.platform) ? GameKind::EditorScripts : GameKind::Packaged);
  if (auto* reason = std::get_if<std::string>(&laid)) {
    Refuse(*reason);
    return kExitUsage;
  }
  const GameDirLayout& layout = std::get<GameDirLayout>(laid);
  // Every section is checked, whatever the platform, before a frame runs.
  const std::string simulationPath = layout.root + "/" + kSimulationFile;
  // Filled inside the try but needed after it, for Register on Android, hence the optional.
  std::optional<SimulatedAndroid> android;
  try {
    android.emplace(platform::java::SimulationFile::Load(simulationPath));
  } catch (const platform::java::SimulationError& e) {
    Refuse(simulationPath + (e.line() > 0 ? " line " + std::to_string(e.line()) : std::string()) + ": " + e.what());
    return kExitUsage;
  }
  // Only a run that passed every check makes the writable folders; a log
  // file may lie inside them, and when it cannot be written they go again.
  auto made = MakeWritableFolders(layout);
  if (auto* reason = std::get_if<std::string>(&made)) {
    Refuse(*reason);
    return kExitUsage;
  }
  const auto& madeFolders = std::get<std::vector<std::string>>(made);
  if (!o.logFile.empty() && !eng::Log::OpenFile(o.logFile)) {
    RemoveMadeFolders(madeFolders);
    Refuse("cannot write the log file '" + o.logFile + "'");
    return kExitUsage;
  }
  if (!o.logcatFile.empty() && !platform::java::AndroidLog::OpenFile(o.logcatFile)) {
    // Closed before the folders go, since the log file may lie in one of them.
    eng::Log::CloseFile();
    RemoveMadeFolders(madeFolders);
    Refuse("cannot write the Android log file '" + o.logcatFile + "'");
    return kExitUsage;
  }
  eng::Log::SetStderr(true);

  eng::AppSettings settings;
  settings.platform = o.platform;
  settings.language = o.language;
  settings.reachability = o.network;
  settings.networkAvailable = o.network != eng::NetworkReachability::NotReachable;
  settings.dataPath = layout.data;
  settings.streamingAssetsPath = layout.streamingAssets;
  settings.persistentDataPath = layout.persistent;
  eng::Application::Configure(settings);
  eng::SynchronizationContext::SetMainContextCurrent(o.syncContext);
  platform::java::Interop::FollowPlatform();
  if (o.platform == RuntimePlatform::Android) android->Register();

  int64_t frames = 0;
  bool startupFailed = false;
  // Only the difference counts: the baseline is taken before the player exists and the total after
  // teardown, so errors caught in set-up, frames, quitting and scene destruction belong to the
  // run.
  const int64_t errorsBefore = eng::CaughtErrorCount();
  int64_t scriptErrors = 0;
  {
    // The block ends the player's life before the log file is closed.
    eng::Player player(eng::PlayerSettings{o.fps, o.realtime, o.timeScale});
    eng::Log::Info(fmt::format("[Host] start {} on {} ({} fps{}, time scale {}, {}, network {})", layout.root,
                               PlatformName(o.platform), o.fps, o.realtime ? ", realtime" : "", o.timeScale,
                               eng::SystemLanguageName(o.language), NetworkName(o.network)));
    RunBeforeFirstSceneHooks();
    WireShell();
    SetUpUI(player, std::move(input));
    auto root = BuildFirstScene();
    auto game = root ? root->GetComponent<App::Game>() : nullptr;
    frames = RunFrames(player, o, game.get());
    // A start-up still under way when the frames ran out has not failed.
    startupFailed = !game || game->startup() == App::Game::Startup::Failed;
    player.Quit();
    player.DestroyScene();
    TearDownUI();
    scriptErrors = eng::CaughtErrorCount() - errorsBefore;
    eng::Log::Info(fmt::format("[Host] stop after {} frames, {:.2f} s, {} script error{}", frames,
                               eng::Time::realtimeSinceStartupAsDouble(), scriptErrors, scriptErrors == 1 ? "" : "s"));
  }
  eng::Log::CloseFile();
  if (startupFailed || (o.strict && scriptErrors > 0)) return kExitFailure;
  return kExitOk;
}

// The reference of what a script host installs, on stdout.
int PrintScriptReference() {
  WireShell();
  platform::lua::Registry registry;
  App::Game::DeclareBindings(registry);
  std::fputs(registry.Reference().c_str(), stdout);
  // Output is buffered, so a write error such as a full disk may show only at the flush.
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

int Main(int argc, const char* const* argv) {
  auto parsed = ParseArgs(argc, argv);
  if (auto* err = std::get_if<UsageError>(&parsed)) {
    Refuse(err->message);
    std::fprintf(stderr, "%.*s\n", int(UsageLine().size()), UsageLine().data());
    return kExitUsage;
  }
  const Options& o = std::get<Options>(parsed);
  if (o.help) {
    std::fputs(HelpText().c_str(), stdout);
    return kExitOk;
  }
  if (o.version) {
    std::puts(VersionLine().c_str());
    return kExitOk;
  }
  try {
    if (o.command == Options::Command::Api) return PrintScriptReference();
    return Run(o);
  } catch (const std::exception& e) {
    Refuse(std::string("stopped by an error: ") + e.what());
    return kExitFailure;
  }
}

}  // namespace host
