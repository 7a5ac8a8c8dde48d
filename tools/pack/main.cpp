// korvane-pack SRC_DIR OUT_DIR [--compile]
#include <iostream>
#include <string>
#include <vector>

#include "tools/pack/pack.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  korvane::pack::PackOptions options;
  std::vector<std::string> dirs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--compile")
      options.compile = true;
    else if (a.size() > 1 && a[0] == '-')
      return Fail("unknown option " + a + " (usage: korvane-pack SRC_DIR OUT_DIR [--compile])", 2);
    else
      dirs.push_back(a);
  }
  if (dirs.size() != 2) return Fail("usage: korvane-pack SRC_DIR OUT_DIR [--compile]", 2);
  options.source = dirs[0];
  options.output = dirs[1];
  options.note = [](const std::string& line) { std::cerr << "korvane-pack: " << OneLine(line) << "\n"; };
  try {
    auto s = korvane::pack::Pack(options);
    std::cerr << "korvane-pack: " << s.modules << " modules, " << s.resources << " resources, " << s.bundles
              << " bundles written to " << OneLine(options.output.string()) << "\n";
    return 0;
  } catch (const korvane::pack::PackError& e) {
    return Fail(e.what(), 1);
  } catch (const std::exception& e) {
    return Fail(e.what(), 1);
  }
}
