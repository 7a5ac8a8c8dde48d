#pragma once
// korvane-pack: turns a game source tree into a packaged folder of bundles
// (docs/pack.md).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// The module the shell requires first; a tree without it packs with a warning.
inline constexpr const char* kEntryModule = "main";

// Progress is noted every this many files read.
inline constexpr size_t kProgressEvery = 100;

// Checks the whole tree first, then writes OUT_DIR. Throws PackError.
PackSummary Pack(const PackOptions& options);

// One bundle as bundles.json lists it.
struct ConfigBundle {
  std::string name;
  std::vector<std::string> folders;  // normalised, "" for res/ itself
  std::vector<std::string> dependencies;
};

// Checks the text of index.json; throws PackError naming the fault.
void CheckIndexText(std::string_view text);
// Reads the text of bundles.json; throws PackError. Whether each folder
// exists under res/ is checked by Pack, not here.
std::vector<ConfigBundle> ParseBundlesConfig(std::string_view text);
// Throws PackError naming one dependency cycle of `dependencies` (bundle ->
// its direct dependencies; names not listed as keys have none).
void CheckNoCycle(const std::map<std::string, std::vector<std::string>>& dependencies);

// "ui/main.lua" (path under lua/) -> "ui.main"; throws PackError for a name
// that cannot be required (a dot in a folder or file name, a comma or colon).
std::string ModuleName(const std::string& relative_path);

}  // namespace korvane::pack
