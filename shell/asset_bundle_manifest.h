#pragma once
// A bundle dependency list read from XML for scripts (nothing in the shell
// reads it; the resource manager uses the engine's own manifest):
//
//   <any><assetbundle name="a"><dpbundle name="b"/>...</assetbundle>...</any>
//
// Other tags at either level are passed over. Bundles keep the order of
// their first appearance.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace App {

class IAssetBundleManifest {
 public:
  using Dependencies = std::map<std::string, std::vector<std::string>>;

  // Malformed XML, a root without child elements or an element without its
  // "name" attribute fail the whole parse.
  class ParseError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  static std::shared_ptr<IAssetBundleManifest> DeSerializate(std::string_view text);

  std::vector<std::string> GetAllAssetBundles() const;
  // None when the bundle is not listed.
  const std::vector<std::string>* GetAllDependencies(std::string_view assetBundleName) const;
  // Replaces the whole list; bundles then follow the map's key order.
  void SetAsstDpNames(const Dependencies& dictionary);

 private:
  void Put(std::string name, std::vector<std::string> deps);

  std::vector<std::pair<std::string, std::vector<std::string>>> assetDpNames_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace App
