#pragma once
// Whole-file reads for the engine's readers (bundles, file requests, input
// scripts, the JSON module). A folder opens as an empty stream on Linux, so
// it is refused here instead of passing for an empty file.
#include <optional>
#include <string>

namespace platform::engine {

// The bytes of the file at `path`; none when it is a folder, does not open
// or a read fails part way.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace platform::engine
