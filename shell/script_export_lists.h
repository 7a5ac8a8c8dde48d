#pragma once
// The outside libraries' types that the Lua bridge exposes to scripts
// besides the shell's own classes, by their script names: the tweening
// library with the text-mesh UI components, and the skeletal-animation
// runtime. Input of binding generation; nothing reads them at run time, and
// scripts may read and replace them (main thread only).
#include <string>
#include <vector>

namespace App {

class ScriptExportLists {
 public:
  static std::vector<std::string> tween_export_list;
  static std::vector<std::string> skeleton_export_list;
};

}  // namespace App
