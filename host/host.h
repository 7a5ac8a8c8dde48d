#pragma once
#include "host/options.h"

namespace host {

// GAME_DIR's simulation file (docs/simulation.md).
inline constexpr const char* kSimulationFile = "simulation.json";

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // an error the run could not survive
inline constexpr int kExitUsage = 2;    // bad arguments or an unusable GAME_DIR

// Lays out GAME_DIR, configures the engine, runs the frames and shuts the
// scene down. Reasons for a refusal go to stderr, one line.
int Run(const Options& options);

// The whole command: parse, then usage on stderr (status 2), help, or Run.
int Main(int argc, const char* const* argv);

}  // namespace host
