#include "shell/bundle_util.h"

#include "platform/engine/ascii.h"

namespace App {

namespace {

constexpr std::string_view kExt = ".ostrel3d";
constexpr std::string_view kLua = "lua/lua";

std::string Normalised(std::string_view name) {
  std::string s = platform::engine::AsciiLower(name);
  for (auto& c : s)
    if (c == '\\' || c == '/') c = BundleUtil::dirSep;
  return s;
}

std::string LuaBundle(std::string_view folder) {
  std::string s(kLua);
  const std::string norm = Normalised(folder);
  if (!norm.empty()) {
    s += BundleUtil::dirSep;
    s += norm;
  }
  s += kExt;
  return s;
}

}  // namespace

std::string BundleUtil::Res2Bundle(std::string_view name) { return "res/" + Normalised(name) + std::string(kExt); }

std::string BundleUtil::Path2Bundle(std::string_view name) { return LuaBundle(name); }

std::string BundleUtil::File2Bundle(std::string_view name) {
  const auto slash = name.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return LuaBundle({});
  return LuaBundle(name.substr(0, slash));
}

}  // namespace App
