#pragma once
// Bundle file names derived from resource names and script paths. Letters
// are lower-cased as ASCII, so the device's language never changes a name.
#include <string>
#include <string_view>

namespace App {

class BundleUtil {
 public:
  // Replaces path separators in bundle names.
  static constexpr char dirSep = '-';

  // "res/" + name + ".ostrel3d".
  static std::string Res2Bundle(std::string_view name);
  // "lua/lua" (+ "-" + folder) + ".ostrel3d".
  static std::string Path2Bundle(std::string_view name);
  // The bundle of the folder that holds the script; the file name never counts.
  static std::string File2Bundle(std::string_view name);
};

}  // namespace App
