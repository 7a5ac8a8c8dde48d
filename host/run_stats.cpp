#include "host/run_stats.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "mediation/android/android_talvoren_bridge.h"
#include "mediation/internal.h"
#include "platform/engine/library_thread.h"
#include "platform/engine/object.h"
#include "platform/engine/sync_context.h"
#include "platform/java/ad_library.h"
#include "platform/java/java_registry.h"
#include "shell/game.h"
#include "shell/loom.h"

namespace host {

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

RunStats TakeRunStats(const App::Game* game) {
  RunStats s;
  rusage ru{};
  if (getrusage(RUSAGE_SELF, &ru) == 0) s.peakRssKiB = ru.ru_maxrss;
  s.rssKiB = ResidentKiB();
  s.objects = platform::engine::Object::LiveCount();
  s.heldObjects = platform::engine::Object::HeldCount();
  if (game && game->luaenv()) {
    s.luaRegistry = game->luaenv()->RegistrySize();
    s.luaKiB = game->luaenv()->MemoryKiB();
  }
  const auto java = platform::java::JavaRegistry::Live();
  s.javaClasses = java.classHandles;
  s.javaReferences = java.objectReferences;
  s.javaProxies = java.proxies;
  if (auto lib = std::dynamic_pointer_cast<platform::java::AdLibrary>(
          platform::java::JavaRegistry::Find(platform::java::kAdLibraryClass)))
    s.adsInLibrary = lib->Ads().size();
  s.adsInRuntime = Talvoren::Mediation::Internal::RegisteredAdCount();
  s.adLoadsPending = std::size_t(Talvoren::Mediation::AndroidTalvorenBridge::LiveLoadListenerCount());
  const auto loom = App::Loom::Queued();
  s.loomActions = loom.actions;
  s.loomDelayed = loom.delayed;
  s.loomHeld = loom.held;
  s.loomShards = loom.shards;
  s.syncContext = platform::engine::SynchronizationContext::pending();
  s.adDispatch = Talvoren::Mediation::Internal::PendingActionCount();
  s.libraryWork = platform::engine::detail::PendingLibraryWork();
  return s;
}

std::string StatsLine(const std::string& label, long long frame, double seconds, const RunStats& s) {
  return fmt::format(
      "[Host] stats {} frame={} t={:.2f} peakRssKiB={} rssKiB={} objects={} heldObjects={} luaRegistry={} luaKiB={} "
      "javaClasses={} javaReferences={} javaProxies={} adsInLibrary={} adsInRuntime={} adLoadsPending={} "
      "loomActions={} loomDelayed={} loomHeld={} loomShards={} syncContext={} adDispatch={} libraryWork={}",
      label, frame, seconds, s.peakRssKiB, s.rssKiB, s.objects, s.heldObjects, s.luaRegistry, s.luaKiB, s.javaClasses,
      s.javaReferences, s.javaProxies, s.adsInLibrary, s.adsInRuntime, s.adLoadsPending, s.loomActions, s.loomDelayed,
      s.loomHeld, s.loomShards, s.syncContext, s.adDispatch, s.libraryWork);
}

}  // namespace host
