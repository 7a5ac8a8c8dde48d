#pragma once
// The simulated Android side of a --platform android run: the Java classes
// the game reaches through the interop, each simulated library configured
// from its section of the simulation file (docs/simulation.md).
#include <functional>
#include <string_view>
#include <vector>

#include "platform/java/simulation.h"

namespace host {

// A simulated library: the name of its section and what reads it. `configure`
// gets the section, or null when the file has none, raises
// platform::java::SimulationError for a section it refuses, and gives what
// registers the library's Java classes for the run.
struct SimulatedLibrary {
  std::string_view section;
  std::function<std::function<void()>(const platform::java::SimValue* section)> configure;
};

// Every simulated library, in the order they are registered.
const std::vector<SimulatedLibrary>& SimulatedLibraries();

class SimulatedAndroid {
 public:
  // Reads each library's section; raises platform::java::SimulationError for
  // a refused section or one that no library owns. Nothing is registered yet.
  explicit SimulatedAndroid(const platform::java::SimulationFile& file = {});
  // Registers android.util.Log, org.json.JSONObject, the engine's player class
  // and every library.
  void Register() const;

 private:
  std::vector<std::function<void()>> registrations_;
};

// SimulatedAndroid with no simulation file, registered.
void RegisterSimulatedAndroid();

}  // namespace host
