#pragma once
// Counts of what a run holds, for long runs (--stats): memory, engine
// objects, the script environment, the Java interop, ads and the work that
// waits for the main thread. Read on the main thread between frames.
#include <cstddef>
#include <string>

namespace App {
class Game;
}

namespace host {

struct RunStats {
  long peakRssKiB = 0, rssKiB = 0;
  std::size_t objects = 0, heldObjects = 0;
  std::size_t luaRegistry = 0, luaKiB = 0;
  int javaClasses = 0, javaReferences = 0, javaProxies = 0;
  std::size_t adsInLibrary = 0, adsInRuntime = 0, adLoadsPending = 0;
  std::size_t loomActions = 0, loomDelayed = 0, loomHeld = 0, loomShards = 0;
  std::size_t syncContext = 0, adDispatch = 0, libraryWork = 0;
};

RunStats TakeRunStats(const App::Game* game);

// The peak and current resident size of the process (KiB) from one reading
// of the kernel's counts; either is left as it was where it cannot be read.
void ReadResident(long& peakKiB, long& currentKiB);

// "[Host] stats LABEL frame=N t=S peakRssKiB=... rssKiB=... objects=... ...",
// one key=value per count.
std::string StatsLine(const std::string& label, long long frame, double seconds, const RunStats& s);

}  // namespace host
