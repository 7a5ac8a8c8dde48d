#include <optional>
#include <string>
#include <vector>

#include "platform/lua/registry.h"
#include "shell/asset_bundle_manifest.h"
#include "shell/wrap_shell_basics.h"

namespace App {

void WrapIAssetBundleManifest(platform::lua::Registry& r) {
  using M = IAssetBundleManifest;
  r.cls<M>("App.IAssetBundleManifest")
      .summary("A bundle dependency list read from its XML text.")
      .ctor<>()
      .staticMethod("DeSerializate", &M::DeSerializate)
      .method("GetAllAssetBundles", &M::GetAllAssetBundles)
      .method("GetAllDependencies",
              [](const M& m, std::string_view name) -> std::optional<std::vector<std::string>> {
                if (const auto* deps = m.GetAllDependencies(name)) return *deps;
                return std::nullopt;
              })
      .method("SetAsstDpNames", &M::SetAsstDpNames);
}

}  // namespace App
