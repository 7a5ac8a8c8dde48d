#pragma once
// Finds the game's asset bundles (search folders newest first, then the
// packaged folder), keeps the loaded ones, maps resource names to bundles
// through "res2ab.json" and hands out assets by type. Also serves the script
// loader (GetLua) and the engine's late atlas request. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/animation.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/bundle.h"
#include "platform/engine/prefab.h"
#include "platform/engine/render.h"
#include "platform/engine/sprite.h"

namespace App {

// Raised by ResourceManager::Init when a bundle it needs cannot be read.
class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How Get loads one bundle entry as a given type; none when the entry is not
// of that type.
struct AssetType {
  using Loader =
      std::function<std::shared_ptr<platform::engine::Object>(platform::engine::AssetBundle&, const std::string& path)>;
  Loader load;

  // Any asset.
  static AssetType Any();
  // T or a type derived from it. For Sprite: the sprite of an image entry.
  template <class T>
  static AssetType Of();
  // An asset whose kind() is `kind` (kinds that later layers register).
  static AssetType OfKind(std::string kind);
};

class ResourceManager {
 public:
  using Object = platform::engine::Object;
  using AssetBundle = platform::engine::AssetBundle;
  using AssetBundleManifest = platform::engine::AssetBundleManifest;

  // Bundles are used unless running inside the editor.
  static bool UseAB();

  // Loads the manifest from "assets/ab.ab" and the resource-name map from
  // "assets/res2ab.ab" when bundles are in use; the map is read with the
  // flat dialect (after a leading byte-order mark), so any text gives a map.
  // Throws ResourceError when either bundle cannot be loaded or the map asset
  // is missing; the map then keeps its previous content.
  static void Init();
  // Unloads every cached bundle with its assets and empties the cache, the
  // search list, the manifest and the local sprite map. The map stays.
  static void Clear();
  // Puts `path` in front of the search folders unless it is listed already.
  static void AddSearchPath(const std::string& path);

  // Script source for the module loader: from "assets/lua.ab", deciphered
  // and its compiled header tested, or in the editor from the data folder's
  // "Scripts/lua/". None means "not found".
  static std::optional<std::string> GetLua(std::string_view name);

  // The asset of that type for a resource name, or none. Nothing is logged
  // on a miss; UseAB is not consulted.
  static std::shared_ptr<Object> Get(std::string_view name, const AssetType& type);
  template <class T>
  static std::shared_ptr<T> Get(std::string_view name) {
    return std::dynamic_pointer_cast<T>(Get(name, AssetType::Of<T>()));
  }

  static std::shared_ptr<platform::engine::Sprite> GetSprite(std::string_view name);
  static std::shared_ptr<platform::engine::Texture2D> GetTexture(std::string_view name);
  static std::shared_ptr<platform::engine::TextAsset> GetTextAsset(std::string_view name);
  static std::shared_ptr<platform::engine::SpriteAtlas> GetSpriteAtlas(std::string_view name);
  static std::shared_ptr<platform::engine::Shader> GetShader(std::string_view name);
  static std::shared_ptr<platform::engine::Material> GetMaterial(std::string_view name);
  static std::shared_ptr<platform::engine::Font> GetFont(std::string_view name);
  static std::shared_ptr<platform::engine::PrefabAsset> GetPrefab(std::string_view name);
  static std::shared_ptr<platform::engine::AudioClip> GetAudio(std::string_view name);
  static std::shared_ptr<platform::engine::AnimationClip> GetAnimationClip(std::string_view name);
  // Kind "SkeletonDataAsset", registered by the skeletal-animation runtime.
  static std::shared_ptr<platform::engine::Asset> GetSkeletonDataAsset(std::string_view name);

  // A sprite made from an image file, cached by path; none when no file is
  // there. A file that does not decode gives a sprite of an empty texture.
  static std::shared_ptr<platform::engine::Sprite> GetLocalSprite(const std::string& path);
  // Destroys the cached local sprites and their textures (end of frame).
  static void UnloadlocalSprite();

  static std::string ResDir();
  static void set_ResDir(std::string value);
  static std::string ResLuaDir();
  static void set_ResLuaDir(std::string value);
  static std::shared_ptr<AssetBundleManifest> manifest();
  static void set_manifest(std::shared_ptr<AssetBundleManifest> value);

  // Read-only views for the shell and tests.
  static std::vector<std::string> SearchPaths();
  static bool IsCached(const std::string& abname);
  // The bundle name that the map gives a resource, or none.
  static std::optional<std::string> BundleOf(std::string_view name);

 private:
  struct State;
  static State& S();

  static std::shared_ptr<AssetBundle> GetAB(const std::string& abname, bool dependency);
  static void LoadAB(const std::string& abname, bool dependency);
  static void LoadDependency(const std::string& abname);
  static std::shared_ptr<Object> GetFromAB(std::string_view name, const AssetType& type);
  static bool IsOstrelNull(const std::shared_ptr<Object>& obj);
  static void RequestAtlas(const std::string& atlasName,
                           const std::function<void(std::shared_ptr<platform::engine::SpriteAtlas>)>& callback);

  static std::optional<std::string> GetLuaFromBundle(std::string_view name);
  static std::optional<std::string> GetLuaFromFile(std::string_view name);
  static bool ValidateSignature(std::string_view filepath, const std::string& data);
  static std::optional<std::string> DecodeBytes(const std::string& arr);
};

template <class T>
AssetType AssetType::Of() {
  return {[](platform::engine::AssetBundle& b, const std::string& path) -> std::shared_ptr<platform::engine::Object> {
    return b.LoadAsset<T>(path);
  }};
}

template <>
AssetType AssetType::Of<platform::engine::Sprite>();

}  // namespace App
