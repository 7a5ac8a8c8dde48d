#include "host/android_side.h"

#include "platform/java/ad_library.h"
#include "platform/java/android_log.h"
#include "platform/java/json_object.h"

namespace host {

using platform::java::SimValue;

const std::vector<SimulatedLibrary>& SimulatedLibraries() {
  static const std::vector<SimulatedLibrary> libraries = {
      {"ads",
       [](const SimValue* section) -> std::function<void()> {
         auto settings = platform::java::AdLibrarySettings::FromSection(section);
         return [settings] { platform::java::RegisterAdLibrary(settings); };
       }},
  };
  return libraries;
}

SimulatedAndroid::SimulatedAndroid(const platform::java::SimulationFile& file) {
  for (auto& [name, line] : file.Sections()) {
    bool owned = false;
    for (auto& lib : SimulatedLibraries()) owned = owned || lib.section == name;
    if (!owned) throw platform::java::SimulationError(line, "no simulated library reads a section \"" + name + "\"");
  }
  for (auto& lib : SimulatedLibraries())
    if (auto reg = lib.configure(file.Section(lib.section))) registrations_.push_back(std::move(reg));
}

void SimulatedAndroid::Register() const {
  platform::java::RegisterAndroidLog();
  platform::java::RegisterJsonObject();
  for (auto& reg : registrations_) reg();
}

void RegisterSimulatedAndroid() { SimulatedAndroid().Register(); }

}  // namespace host
