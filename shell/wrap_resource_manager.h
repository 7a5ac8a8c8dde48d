#pragma once
// Script bindings of the resource manager and of the asset types it hands
// out (under OstrelEngine).
namespace platform::lua {
class Registry;
}

namespace App {

void WrapResourceManager(platform::lua::Registry& r);
// TextAsset, Texture2D, Sprite, SpriteAtlas, Shader, Material, Font,
// AudioClip, AnimationClip, PrefabAsset, AssetBundleManifest.
void WrapAssets(platform::lua::Registry& r);

}  // namespace App
