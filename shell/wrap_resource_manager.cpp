#include "shell/wrap_resource_manager.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/asset.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/sprite.h"
#include "platform/lua/registry.h"
#include "shell/resource_manager.h"

namespace App {
namespace {

namespace engine = platform::engine;
using platform::lua::Type;
using ObjectPtr = std::shared_ptr<engine::Object>;

// A class table as an asset type. The sprite class asks for the sprite that
// an image entry carries; other classes take the entry when it is one of
// theirs.
AssetType FromScript(const Type& type) {
  if (!type) return AssetType::Any();
  if (type.Is<engine::Sprite>()) return AssetType::Of<engine::Sprite>();
  return {[type](engine::AssetBundle& b, const std::string& path) -> ObjectPtr {
    auto obj = b.LoadAsset(path);
    return obj && type.IsInstance(obj.get()) ? obj : nullptr;
  }};
}

}  // namespace

void WrapResourceManager(platform::lua::Registry& r) {
  using RM = ResourceManager;
  r.cls<RM>("App.ResourceManager")
      .summary("Loads resources by name from the asset bundles, with the bundle search path and the hot-update "
               "overlay.")
      .staticMethod("Init", &RM::Init)
      .staticMethod("Clear", &RM::Clear)
      .staticMethod("AddSearchPath", [](std::string path) { RM::AddSearchPath(path); })
      .staticMethod("GetLua", [](std::string name) { return RM::GetLua(name); })
      .staticMethod("GetLocalSprite", [](std::string path) { return RM::GetLocalSprite(path); })
      .staticMethod("UnloadlocalSprite", &RM::UnloadlocalSprite)
      .staticMethod(
          "Get", [](std::string name, Type type) -> ObjectPtr { return RM::Get(name, FromScript(type)); },
          [](std::string name) -> ObjectPtr { return RM::Get(name, AssetType::Any()); })
      .staticMethod("GetSprite", [](std::string name) { return RM::GetSprite(name); })
      .staticMethod("GetTexture", [](std::string name) { return RM::GetTexture(name); })
      .staticMethod("GetTextAsset", [](std::string name) { return RM::GetTextAsset(name); })
      .staticMethod("GetSpriteAtlas", [](std::string name) { return RM::GetSpriteAtlas(name); })
      .staticMethod("GetShader", [](std::string name) { return RM::GetShader(name); })
      .staticMethod("GetMaterial", [](std::string name) { return RM::GetMaterial(name); })
      .staticMethod("GetFont", [](std::string name) { return RM::GetFont(name); })
      .staticMethod("GetPrefab", [](std::string name) { return RM::GetPrefab(name); })
      .staticMethod("GetAudio", [](std::string name) { return RM::GetAudio(name); })
      .staticMethod("GetAnimationClip", [](std::string name) { return RM::GetAnimationClip(name); })
      // Typed as an engine object: the skeletal runtime's class is found
      // from the object itself once it is bound.
      .staticMethod("GetSkeletonDataAsset",
                    [](std::string name) -> ObjectPtr { return RM::GetSkeletonDataAsset(name); })
      .prop("UseAB", &RM::UseAB)
      .prop("ResDir", &RM::ResDir, [](std::string v) { RM::set_ResDir(std::move(v)); })
      .prop("ResLuaDir", &RM::ResLuaDir, [](std::string v) { RM::set_ResLuaDir(std::move(v)); })
      .prop("manifest", &RM::manifest,
            [](std::shared_ptr<engine::AssetBundleManifest> m) { RM::set_manifest(std::move(m)); });
}

}  // namespace App
