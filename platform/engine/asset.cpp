/*
 * Splits entry paths into name and extension, and keeps the table that turns an extension into a
 * C++ object. Make finds a factory through ForPath, then runs it on the entry's path and bytes
 * with the table unlocked. The table fills itself with the built-in kinds on first use, and
 * Register can replace them later.
 */
#include "platform/engine/asset.h"

#include <map>
#include <mutex>

#include "platform/engine/ascii.h"
#include "platform/engine/animation.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/prefab.h"
#include "platform/engine/render.h"
#include "platform/engine/skeleton.h"

namespace platform::engine {

// The base class is initialised first, so the name is taken from path before path_ moves it away.
Asset::Asset(std::string kind, std::string path, std::string bytes)
    : Object(NameFromPath(path)), kind_(std::move(kind)), path_(std::move(path)), bytes_(std::move(bytes)) {}

void Asset::OnDestroyed() {
  // A destroyed asset frees its data; holders keep a valid, empty object.
  std::string().swap(bytes_);
}

std::string_view Asset::FileNameOf(std::string_view path) {
  auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Asset::NameFromPath(std::string_view path) {
  std::string_view file = FileNameOf(path);
  auto dot = file.find_last_of('.');
  // A leading dot belongs to the name: "dir/.txt" keeps ".txt", while "main.lua.bytes" becomes
  // "main.lua".
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

std::string Asset::ExtensionOf(std::string_view path) {
  std::string_view file = FileNameOf(path);
  auto dot = file.find_last_of('.');
  // Same leading-dot rule as NameFromPath, so "dir/.png" has no extension and does not become a
  // texture.
  if (dot == std::string_view::npos || dot == 0) return {};
  return AsciiLower(file.substr(dot));
}

TextAsset::TextAsset(std::string path, std::string bytes)
    : Asset("TextAsset", std::move(path), std::move(bytes)) {}

namespace {

struct KindRegistry {
  std::mutex lock;
  std::map<std::string, AssetFactory, std::less<>> by_extension;

  KindRegistry() {
    // No lock is taken here: the constructor runs inside the initialisation of the static in
    // Kinds(), which other threads wait for.
    auto add = [&](std::initializer_list<const char*> exts, const AssetFactory& f) {
      for (auto* e : exts) by_extension[e] = f;
    };
    add({".txt", ".json", ".bytes", ".xml", ".csv", ".lua", ".html", ".htm", ".yaml", ".yml", ".fnt"},
        AssetKinds::Plain<TextAsset>());
    add({".png", ".jpg", ".jpeg", ".tga", ".bmp"}, AssetKinds::Plain<Texture2D>());
    add({".wav", ".mp3", ".ogg"}, AssetKinds::Plain<AudioClip>());
    add({".mat"}, &Material::Make);
    add({".shader"}, &Shader::Make);
    add({".ttf", ".otf"}, AssetKinds::Plain<Font>());
    add({".prefab"}, &PrefabAsset::Make);
    add({".anim"}, &AnimationClip::Make);
    add({".controller"}, &AnimatorController::Make);
    add({".skeleton"}, &SkeletonDataAsset::Make);
    add({".spriteatlas"}, AssetKinds::Plain<SpriteAtlas>());
    add({".manifest"}, &AssetBundleManifest::Make);
  }
};

KindRegistry& Kinds() {
  static KindRegistry* r = new KindRegistry();
  return *r;
}

std::shared_ptr<Object> MakePlainAsset(AssetSource s) {
  return MakeObject<Asset>("Asset", std::move(s.path), std::move(s.bytes));
}

}  // namespace

// The extension needs its dot: ForPath looks up what ExtensionOf returns, so a key "png" would not
// be found. Registering an empty factory brings back the plain Asset.
void AssetKinds::Register(std::string extension, AssetFactory factory) {
  auto& r = Kinds();
  std::lock_guard<std::mutex> g(r.lock);
  r.by_extension[AsciiLower(extension)].swap(factory);  // a replaced factory goes after the lock
}

AssetFactory AssetKinds::ForPath(std::string_view path) {
  std::string ext = Asset::ExtensionOf(path);
  auto& r = Kinds();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.by_extension.find(ext);
  if (it == r.by_extension.end() || !it->second) return &MakePlainAsset;
  // Returned as a copy, so the caller runs it after the lock is released and a factory may itself
  // use AssetKinds without deadlock.
  return it->second;
}

std::shared_ptr<Object> AssetKinds::Make(AssetSource source) {
  // The lookup comes first because it reads source.path, which the call below moves away.
  auto factory = ForPath(source.path);
  // A kind that cannot make sense of its bytes yields none, never a throw.
  try {
    return factory(std::move(source));
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace platform::engine
