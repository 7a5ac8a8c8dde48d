#pragma once
// A stand-in for the ad runtime's caller in a headless run: it starts the
// runtime, loads a rewarded video for a slot, shows and destroys it at the
// times the simulation file's section "adCaller" gives, and writes every
// answer and ad event to the engine log ("[AdCaller] ..."). With no section
// it does nothing. Rules in docs/ad-runtime.md.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/library_thread.h"
#include "platform/java/simulation.h"

namespace host {

struct AdCallerSettings {
  struct Call {
    double at = 0;         // seconds of the player's clock since the start
    std::string call;      // "init", "load", "show" or "destroy"
    int32_t slot = 0;      // loads: the space id
  };
  // The configuration of "init"; none keeps the builder's value.
  int32_t mediaId = 0;
  std::optional<std::string> mediaName, mediaKey, channel;
  bool debug = false;
  std::vector<Call> calls;

  // Section "adCaller" (none: no calls); raises SimulationError.
  static AdCallerSettings FromSection(const platform::java::SimValue* section);
};

// Schedules every call, its time counted from the clock now; they are made
// while the returned thread lives (none without calls).
std::unique_ptr<platform::engine::LibraryThread> StartAdCaller(const AdCallerSettings& settings);

}  // namespace host
