// korvane-pack SRC_DIR OUT_DIR [--compile]
#include <iostream>
#include <string>
#include <vector>

#include "tools/pack/pack.h"

namespace {

constexpr const char* kUsage = "usage: korvane-pack SRC_DIR OUT_DIR [--compile]";

// The reason stays on one line whatever the paths hold.
std::string OneLine(std::string s) {
  for (auto& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

int Fail(const std::string& reason, int status) {
  std::cerr << "korvane-pack: " << OneLine(reason) << "\n";
  return status;
}

// Adds a bare s for everything but one: 0 gives "0 modules", 1 gives "1 module".
std::string Count(size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

void Help() {
  std::cout << kUsage << "\n"
            << "Packs the game source tree SRC_DIR (lua/ and index.json; optionally res/ and bundles.json)\n"
               "into OUT_DIR, a packaged folder ready to be GAME_DIR/StreamingAssets or a hot-update\n"
               "overlay's assets (docs/pack.md).\n"
               "Every module's syntax is checked; nothing is written when any check fails.\n"
               "  --compile   store compiled chunks instead of the source\n"
               "  --help      print this text\n"
               "  --version   print the version\n"
               "Exit status: 0 packed (warnings, such as a missing entry module main, go to stderr);\n"
               "1 the tree cannot be packed (one line on stderr); 2 bad arguments.\n";
}

}  // namespace

int main(int argc, char** argv) {
  korvane::pack::PackOptions options;
  std::vector<std::string> dirs;
  // Arguments are taken left to right and --help or --version returns at once, so an unknown
  // option is reported only when it stands before them.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Help();
      return 0;
    }
    if (a == "--version") {
      std::cout << "korvane-pack " << KORVANE_VERSION << "\n";
      return 0;
    }
    // Allowed before, between or after the folders. A lone - has size 1 and so counts as a folder
    // name.
    if (a == "--compile")
      options.compile = true;
    else if (a.size() > 1 && a[0] == '-')
      return Fail("unknown option " + a + " (" + kUsage + ")", 2);
    else
      dirs.push_back(a);
  }
  // Fewer or more than two folders ends with status 2 before Pack touches anything.
  if (dirs.size() != 2) return Fail(kUsage, 2);
  options.source = dirs[0];
  options.output = dirs[1];
  // Pack calls this for warnings, skipped files and progress; paths in them may hold line breaks,
  // hence OneLine.
  options.note = [](const std::string& line) { std::cerr << "korvane-pack: " << OneLine(line) << "\n"; };
  try {
    auto s = korvane::pack::Pack(options);
    // The summary goes to stderr like the notes, which leaves stdout to the help and version text.
    std::cerr << "korvane-pack: " << Count(s.modules, "module") << ", " << Count(s.resources, "resource") << ", "
              << Count(s.bundles, "bundle") << " written to " << OneLine(options.output.string()) << "\n";
    return 0;
  } catch (const std::exception& e) {  // PackError, or a failure of the system
    return Fail(e.what(), 1);
  }
}
