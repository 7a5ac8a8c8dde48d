#pragma once
// Where things sit in a packaged folder: the fixed bundles, the entry paths of
// script modules and resources, the resource-name map and the manifest.
// korvane-pack writes this layout and the shell's ResourceManager reads it;
// both take every name from here, so the two can never disagree. The bundle
// files themselves are described in docs/bundle-format.md.
//
// Header-only and free of the shell's other code, like the cipher constants
// (shell/script_cipher_constants.h).
#include <algorithm>
#include <string>
#include <string_view>

namespace App::package_layout {

// ---- Bundles ------------------------------------------------------------------

// Every bundle name is a relative path that starts with the prefix; a
// resource folder without a bundle of its own goes to prefix + folder +
// suffix ("json" -> "assets/json.ab").
inline const std::string kBundlePrefix = "assets/";
inline const std::string kBundleSuffix = ".ab";

// The three fixed bundles (written out in full so that each reads as it does
// on disk).
inline const std::string kLuaBundle = "assets/lua.ab";      // every module
inline const std::string kMapBundle = "assets/res2ab.ab";   // the resource-name map
inline const std::string kManifestBundle = "assets/ab.ab";  // the manifest

// ---- Entries --------------------------------------------------------------------

// Resource "json/sdk/TapTap.json" is the entry "Assets/ResDev/json/sdk/TapTap.json".
inline const std::string kResDir = "Assets/ResDev/";
// The resource-name map (resource name -> bundle), a flat JSON object, is the
// entry kResDir + kMapName of the map bundle.
inline const std::string kMapName = "res2ab.json";
// The manifest entry of the manifest bundle and the asset name it loads under.
inline const std::string kManifestAsset = "AssetBundleManifest";
inline const std::string kManifestEntry = "AssetBundleManifest.manifest";

// Module "ui.main" is the entry "Assets/Lua/ui/main.lua.bytes" of the Lua bundle.
inline const std::string kLuaDir = "Assets/Lua/";
inline const std::string kModuleSuffix = ".lua.bytes";

// "ui.main" -> "ui/main": each dot of a module name is a folder step.
inline std::string ModulePath(std::string_view module) {
  std::string path(module);
  std::replace(path.begin(), path.end(), '.', '/');
  return path;
}

// "ui.main" -> "Assets/Lua/ui/main.lua.bytes".
inline std::string ModuleEntry(std::string_view module) { return kLuaDir + ModulePath(module) + kModuleSuffix; }

}  // namespace App::package_layout
