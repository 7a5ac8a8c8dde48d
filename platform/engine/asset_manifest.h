#pragma once
// The bundle manifest: every bundle of a build with its direct dependencies.
// Stored as the entry "AssetBundleManifest.manifest" (a JSON list, see
// docs/bundle-format.md), loaded under the asset name "AssetBundleManifest".
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/asset.h"

namespace platform::engine {

class AssetBundleManifest : public Asset {
 public:
  struct Bundle {
    std::string name;
    std::vector<std::string> dependencies;
  };

  AssetBundleManifest(std::string path, std::string bytes, std::vector<Bundle> bundles);

  // Parses the JSON list; nullopt when it is not a valid manifest.
  static std::optional<std::vector<Bundle>> Parse(const std::string& json);
  // The JSON text for `bundles` (what Parse reads back).
  static std::string Write(const std::vector<Bundle>& bundles);
  // Factory for the ".manifest" extension: none when the text does not parse.
  static std::shared_ptr<Object> Make(AssetSource source);

  // Every bundle, in manifest order.
  std::vector<std::string> GetAllAssetBundles() const;
  // As listed (duplicates and the bundle itself dropped); empty for an
  // unknown name.
  std::vector<std::string> GetDirectDependencies(const std::string& name) const;
  // Direct and indirect dependencies, each once, every bundle after its own
  // dependencies (depth-first, in listed order). A cycle ends where it meets
  // a bundle already on the way; the bundle itself is never listed.
  std::vector<std::string> GetAllDependencies(const std::string& name) const;
  // Dependency entries that GetAllDependencies has gone through so far, for
  // checks of how much loading costs.
  size_t dependencyVisits() const { return visits_; }

 private:
  mutable size_t visits_ = 0;
  std::vector<Bundle> bundles_;
  std::map<std::string, size_t> index_;
};

}  // namespace platform::engine
