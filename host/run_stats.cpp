/*
 * Gathers the counts for one stats line and formats them. TakeRunStats asks each subsystem for its
 * own numbers, keeps nothing between calls and leaves a count at 0 where its source is absent;
 * StatsLine then writes the whole struct in a fixed order.
 */
#include "host/run_stats.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

// Both from one reading, so the peak is never below the current size
// (getrusage's peak is only brought up to date now and then).
void ReadResident(long& peakKiB, long& currentKiB) {
  // The kernel's lines look like VmHWM: 12345 kB. The number is read from just past the
  // six-character prefix; strtol skips the blanks and stops before the unit. If the file cannot be
  // opened, the loop body does not run and both arguments keep their values.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) peakKiB = std::strtol(line.c_str() + 6, nullptr, 10);
    if (line.rfind("VmRSS:", 0) == 0) currentKiB = std::strtol(line.c_str() + 6, nullptr, 10);
  }
}

RunStats TakeRunStats(const App::Game* game) {
  RunStats s;
  ReadResident(s.peakRssKiB, s.rssKiB);
  s.objects = platform::engine::Object::LiveCount();
  s.heldObjects = platform::engine::Object::HeldCount();
  // There may be no Game, or one without a script environment; both Lua counts then stay 0.
  if (game && game->luaenv()) {
    s.luaRegistry = game->luaenv()->RegistrySize();
    s.luaKiB = game->luaenv()->MemoryKiB();
  }
  const auto java = platform::java::JavaRegistry::Live();
  s.javaClasses = java.classHandles;
  s.javaReferences = java.objectReferences;
  s.javaProxies = java.proxies;
  // The cast gives null when nothing is registered under that name or the object is of another
  // type, and adsInLibrary stays 0.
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

// Placeholders are filled by position. The counts are all integers, so swapped arguments would go
// unnoticed: keep text and arguments in step when adding one.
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
