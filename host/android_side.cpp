/*
 * Ties each section of the simulation file to the library that reads it. The table in
 * SimulatedLibraries drives both steps: the constructor turns the sections into settings and keeps
 * the resulting closures, and Register runs them later, after the three fixed registrations.
 * Because of this split, a refused section raises before anything is registered. The schedules of
 * native results and ad calls live in process-wide slots, not in the SimulatedAndroid object.
 */
#include "host/android_side.h"

#include <memory>

#include "host/ad_caller_sim.h"
#include "platform/java/ad_library.h"
#include "platform/java/android_log.h"
#include "platform/java/android_player.h"
#include "platform/java/json_object.h"
#include "platform/java/korvane_utils_sim.h"
#include "platform/java/native_results_sim.h"
#include "platform/java/oaid_sim.h"
#include "platform/java/store_sim.h"

namespace host {

namespace java = platform::java;
using java::SimValue;

namespace {

// The results of the current run's schedule are sent while this lives.
std::unique_ptr<platform::engine::LibraryThread>& NativeResultsThread() {
  // The slot is allocated once and never freed, so static destruction at exit does not touch the
  // thread in it. A thread is dropped when the next run assigns the slot.
  static auto* t = new std::unique_ptr<platform::engine::LibraryThread>();
  return *t;
}

// Likewise the ad caller's calls.
std::unique_ptr<platform::engine::LibraryThread>& AdCallerThread() {
  // A run without calls assigns null here, which still drops the thread of the run before.
  static auto* t = new std::unique_ptr<platform::engine::LibraryThread>();
  return *t;
}

}  // namespace

const std::vector<SimulatedLibrary>& SimulatedLibraries() {
  static const std::vector<SimulatedLibrary> libraries = {
      {"ads",
       [](const SimValue* s) -> std::function<void()> {
         auto settings = java::AdLibrarySettings::FromSection(s);
         settings.recordCalls = false;  // nothing reads the record in a run; it would only grow
         return [settings] { java::RegisterAdLibrary(settings); };
       }},
      {"utils",
       [](const SimValue* s) -> std::function<void()> {
         // The section is read now, while the file is at hand. The closure keeps the settings and
         // not the section pointer.
         return [settings = java::UtilsSettings::FromSection(s)] { java::RegisterKorvaneUtils(settings); };
       }},
      {"channelReader",
       [](const SimValue* s) -> std::function<void()> {
         return [settings = java::ChannelSettings::FromSection(s)] { java::RegisterChannelReader(settings); };
       }},
      {"oaid",
       [](const SimValue* s) -> std::function<void()> {
         return [settings = java::OaidSettings::FromSection(s)] { java::RegisterOaidLibrary(settings); };
       }},
      {"store",
       [](const SimValue* s) -> std::function<void()> {
         return [settings = java::StoreSettings::FromSection(s)] { java::InstallStoreSimulation(settings); };
       }},
      {"nativeResults",
       [](const SimValue* s) -> std::function<void()> {
         // The schedule starts when the closure runs, so building a SimulatedAndroid alone starts
         // no thread.
         return [settings = java::NativeResultsSettings::FromSection(s)] {
           NativeResultsThread() = java::StartNativeResults(settings);
         };
       }},
      // Not a library: the ad runtime's caller, for runs without one.
      {"adCaller",
       [](const SimValue* s) -> std::function<void()> {
         return [settings = AdCallerSettings::FromSection(s)] { AdCallerThread() = StartAdCaller(settings); };
       }},
  };
  return libraries;
}

SimulatedAndroid::SimulatedAndroid(const platform::java::SimulationFile& file) {
  // Section names are checked before any library is configured, so a misspelt section is reported
  // with its line instead of being ignored.
  for (auto& [name, line] : file.Sections()) {
    bool owned = false;
    for (auto& lib : SimulatedLibraries()) owned = owned || lib.section == name;
    if (!owned) throw platform::java::SimulationError(line, "no simulated library reads a section \"" + name + "\"");
  }
  // Libraries without a section are configured too, with null, and so get registered with their
  // defaults.
  for (auto& lib : SimulatedLibraries())
    if (auto reg = lib.configure(file.Section(lib.section))) registrations_.push_back(std::move(reg));
}

void SimulatedAndroid::Register() const {
  platform::java::RegisterAndroidLog();
  platform::java::RegisterJsonObject();
  platform::java::RegisterAndroidPlayer();
  for (auto& reg : registrations_) reg();
}

void RegisterSimulatedAndroid() { SimulatedAndroid().Register(); }

}  // namespace host
