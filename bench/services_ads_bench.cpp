// The rewarded-ad service in one long headless run: 1,000 cycles of show,
// reward, close and the next load over the Android bridge and the simulated
// ad library, driven from a script as a game would. Reports the peak
// resident size after 100 and after 1,000 cycles; the run fails when the
// service does not end with one held ad and nothing else left.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/run_stats.h"
#include "mediation/startup_hook.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/bundle.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/face/wrap_engine.h"
#include "platform/java/ad_library.h"
#include "platform/java/android_log.h"
#include "platform/java/android_player.h"
#include "platform/java/interop.h"
#include "platform/java/java_registry.h"
#include "platform/java/json_object.h"
#include "platform/java/korvane_utils_sim.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "services/ad_tap_tap.h"
#include "services/wrap_services.h"
#include "shell/loom.h"
#include "shell/resource_manager.h"
#include "tools/pack/bundle_writer.h"

namespace {

namespace eng = platform::engine;
namespace jv = platform::java;
using Korvane::SDK::AdTapTap;

long PeakResidentKiB() {
  // The -1 comes back unchanged if ReadResident does not fill in a value. The peak is a high-water
  // mark of the whole process and cannot fall between two readings.
  long peak = -1, current = -1;
  host::ReadResident(peak, current);
  return peak;
}

// The packer's own writer makes the bundles.
bool WriteZip(const std::string& path, const korvane::pack::BundleEntries& entries) {
  // A failure becomes false, so the chained calls in the benchmark stop at the first bundle that
  // cannot be written and the run is reported as skipped.
  try {
    korvane::pack::WriteBundle(path, entries);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Turns a script error into false, dropping its text; the caller reports which stage or cycle
// failed.
bool Run(platform::lua::Env& env, const std::string& code) {
  try {
    env.DoString(code, "bench");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void BM_RewardedAdShowCloseCycles(benchmark::State& state) {
  eng::Log::SetStderr(false);
  // The process id keeps benchmark processes running at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("korvane_ads_bench_" + std::to_string(::getpid()));
  const std::string streaming = (dir / "StreamingAssets").string();
  std::filesystem::create_directories(streaming + "/assets");

  jv::JavaRegistry::Clear();
  jv::Interop::SetEnabled(true);
  jv::RegisterAndroidLog();
  jv::RegisterAndroidPlayer();
  jv::RegisterJsonObject();
  jv::RegisterChannelReader(jv::ChannelSettings{});
  auto lib = jv::RegisterAdLibrary();
  {
    eng::Player player(eng::PlayerSettings{10, false, 1});
    eng::AppSettings s;
    s.platform = eng::RuntimePlatform::Android;
    s.streamingAssetsPath = streaming;
    s.dataPath = (dir / "Data").string();
    s.persistentDataPath = (dir / "Persistent").string();
    // The platform and the paths are set before the startup hook and the resource manager run, so
    // both start out with the Android settings and the temporary directories.
    eng::Application::Configure(s);
    Talvoren::Mediation::TalvorenStartupHook()();
    // The three bundles have to agree with each other: the manifest lists assets/sdk.ab without
    // dependencies, the map sends json/sdk/AdTapTap.json to that bundle, and the bundle holds the
    // file under the Assets/ResDev/ prefix. They are written before ResourceManager::Init.
    bool written =
        WriteZip(streaming + "/assets/ab.ab",
                 {{"AssetBundleManifest.manifest", eng::AssetBundleManifest::Write({{"assets/sdk.ab", {}}})}}) &&
        WriteZip(streaming + "/assets/res2ab.ab",
                 {{"Assets/ResDev/res2ab.json", R"({"json/sdk/AdTapTap.json":"assets/sdk.ab"})"}}) &&
        WriteZip(streaming + "/assets/sdk.ab",
                 {{"Assets/ResDev/json/sdk/AdTapTap.json",
                   R"({"mediaId":12345,"mediaName":"Korvane Demo","mediaKey":"bench-key","slotId":1001})"}});
    App::ResourceManager::Clear();
    App::ResourceManager::Init();
    App::Loom::Current();
    auto env = std::make_unique<platform::lua::Env>();
    platform::lua::Registry r;
    platform::face::WrapEngine(r);
    App::WrapServices(r);
    r.Install(*env);

    auto service = AdTapTap::Instance();
    auto step = [&] {
      player.Step();
      // The pause gives other threads time to deliver their events between frames; without it the
      // frame limits below could run out before those threads were scheduled.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    };
    auto stepUntil = [&](auto done, int frames) {
      // The condition is tested before each frame and once more after the last, so a limit of 5
      // means at most five steps. It can be evaluated again after it has held, so it must have no
      // side effects.
      for (int i = 0; i < frames && !done(); ++i) step();
      return done();
    };
    auto holding = [&] {
      // The resting state between cycles. heldAd() is tested before it is dereferenced, as there
      // may be no ad at all.
      return !service->isShowing() && !service->isLoading() && service->heldAd() && service->heldAd()->IsLoaded();
    };
    // Runs only if all the bundles were written. A stays a global because every later cycle calls
    // A:Show() on it.
    written = written && Run(*env, R"(A = Korvane.SDK.AdTapTap.Instance closed = 0
      A:SetEvents(function(name) if name == "onClosed" then closed = closed + 1 end end)
      A:Init())");
    if (!written || !stepUntil(holding, 100)) {
      state.SkipWithError("the service did not load its first ad");
    } else {
      jv::AdShowPlan plan;
      jv::AdEventPlan show, reward, close;
      show.event = "show";
      reward.event = "reward";
      close.event = "close";
      plan.events = {show, reward, close};
      long at100 = 0, at1000 = 0;
      std::string failure;
      for (auto _ : state) {
        for (int cycle = 1; cycle <= 1000 && failure.empty(); ++cycle) {
          // Planned again in every cycle, since a plan is for the next show only.
          lib->PlanNextShow(plan);
          // Seeing the ad on show comes first: the service may still look at rest right after
          // Show, and waiting only for holding could then pass before the cycle had begun.
          if (!Run(*env, "A:Show()") || !stepUntil([&] { return service->isShowing(); }, 5) || !stepUntil(holding, 50))
            failure = "cycle " + std::to_string(cycle) + " did not end holding a loaded ad";
          // Left to grow over 1,000 cycles, that record would be counted as memory growth of the
          // service.
          lib->ClearCalls();  // the stand-in's own record of calls
          if (cycle == 100) at100 = PeakResidentKiB();
        }
        at1000 = PeakResidentKiB();
      }
      // Checked only when no cycle failed, so the first failure keeps its message. The one ad
      // allowed is the one the service holds for the next show.
      if (failure.empty() && lib->Ads().size() != 1) failure = "the library holds more than the held ad";
      if (!failure.empty()) state.SkipWithError(failure.c_str());
      state.counters["peak_rss_kib_at_100"] = double(at100);
      state.counters["peak_rss_kib_at_1000"] = double(at1000);
      // Close to zero when the last 900 cycles needed no more memory than the first 100 had
      // already taken.
      state.counters["growth_kib_100_to_1000"] = double(at1000 - at100);
    }
    // The service goes before the Lua environment because it was given a script function through
    // SetEvents, and that function belongs to the environment's state.
    AdTapTap::ResetForTests();
    service.reset();
    env.reset();
    player.DestroyScene();
  }
  lib.reset();
  jv::JavaRegistry::Clear();
  jv::Interop::FollowPlatform();
  std::filesystem::remove_all(dir);
}
// One iteration already holds all 1,000 cycles. With more, the reading at cycle 100 would include
// the peak of the earlier iterations and hide the growth.
BENCHMARK(BM_RewardedAdShowCloseCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
