#include <string>

#include "platform/engine/asset.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/sprite.h"
#include "platform/face/wrap_engine.h"

namespace platform::face {

using namespace platform::lua;
using namespace platform::engine;

// Assets as bundles hand them out; scripts get them from App.ResourceManager.
void WrapEngineAssets(Registry& r) {
  r.cls<TextAsset>("OstrelEngine.TextAsset")
      .summary("A text or bytes asset.")
      .base<Object>()
      .prop("text", [](const TextAsset& a) { return a.text(); })
      .prop("bytes", [](const TextAsset& a) { return a.bytes(); });
  r.cls<Texture2D>("OstrelEngine.Texture2D")
      .summary("A texture asset.")
      .base<Object>()
      .prop("width", &Texture2D::width)
      .prop("height", &Texture2D::height);
  r.cls<Sprite>("OstrelEngine.Sprite")
      .summary("A sprite: a rectangle of a texture.")
      .base<Object>()
      .prop("texture", [](const Sprite& s) { return s.texture(); })
      .prop("pivot", &Sprite::pivot)
      .prop("pixelsPerUnit", &Sprite::pixelsPerUnit);
  r.cls<SpriteAtlas>("OstrelEngine.U2D.SpriteAtlas")
      .summary("A sprite atlas asset: sprites packed in one texture.")
      .base<Object>();
  r.cls<Font>("OstrelEngine.Font")
      .summary("A font asset.")
      .base<Object>();
  r.cls<AssetBundleManifest>("OstrelEngine.AssetBundleManifest")
      .summary("The engine's bundle manifest: every bundle and its dependencies.")
      .base<Object>()
      .method("GetAllAssetBundles", &AssetBundleManifest::GetAllAssetBundles)
      .method("GetDirectDependencies",
              [](const AssetBundleManifest& m, std::string name) { return m.GetDirectDependencies(name); })
      .method("GetAllDependencies",
              [](const AssetBundleManifest& m, std::string name) { return m.GetAllDependencies(name); });
}

}  // namespace platform::face
