#pragma once
// korvane-pack: turns a game source tree into a packaged folder of bundles
// (docs/pack.md).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace korvane::pack {

// A reason to stop, worded for the one line the tool prints.
class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PackOptions {
  std::filesystem::path source;  // SRC_DIR
  std::filesystem::path output;  // OUT_DIR
  bool compile = false;
  // Receives progress and notes, one line each (no line feed).
  std::function<void(const std::string&)> note;
};

struct PackSummary {
  size_t modules = 0;
  size_t resources = 0;
  size_t bundles = 0;  // every bundle written, the three fixed ones included
};

// Progress is noted every this many files read.
inline constexpr size_t kProgressEvery = 100;

// Checks the whole tree first, then writes OUT_DIR. Throws PackError.
PackSummary Pack(const PackOptions& options);

// "ui/main.lua" (path under lua/) -> "ui.main"; throws PackError for a name
// that cannot be required (a dot in a folder or file name, a comma or colon).
std::string ModuleName(const std::string& relative_path);

}  // namespace korvane::pack
