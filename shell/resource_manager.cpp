/*
 * Resolves a resource name to a bundle, loads that bundle on demand and takes the typed asset out
 * of it. A lookup runs from Get to GetFromAB, which finds the bundle name in res2abname, and on to
 * GetAB, which returns the cached bundle or has LoadAB bring in the dependencies and the file.
 * When bundles are in use, Init has to run before such lookups, since it fills the manifest and
 * the name map that they read. Scripts need no name map: they come from one fixed bundle,
 * deciphered and header-tested, or from plain files in the editor. The methods share one State
 * object without locking.
 */
#include "shell/resource_manager.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/engine/animation.h"
#include "platform/engine/application.h"
#include "platform/engine/prefab.h"
#include "platform/engine/render.h"
#include "platform/engine/destroy.h"
#include "platform/engine/file_read.h"
#include "platform/engine/log.h"
#include "platform/engine/sprite_atlas.h"
#include "shell/app_const.h"
#include "shell/device.h"
#include "shell/manual_json_serializer.h"
#include "shell/package_layout.h"
#include "shell/text_map.h"
#include "shell/xxtea.h"

namespace App {

namespace engine = platform::engine;
namespace fs = std::filesystem;

namespace {

using package_layout::kLuaBundle;
using package_layout::kManifestBundle;
using package_layout::kMapBundle;
using package_layout::ModulePath;

// The platform's path join: a separator goes between the two unless the
// folder already ends with one.
std::string JoinPath(const std::string& folder, const std::string& name) {
  // An empty folder has no last character to look at, and a separator put after it would turn the
  // relative name into an absolute path.
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The error_code overload turns a file-system failure into false instead of an exception, so a
// search folder that cannot be read is simply passed over.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(path), ec);
}

// Bundle names come from the resource-name map, which is data: only plain
// relative paths may reach the file system, so a map entry can never make
// the loader open a file outside the search folders.
bool IsPlainBundleName(const std::string& name) {
  // Tests each part between slashes: "assets/json.ab" passes, while "../x.ab", "/a", "a//b" and
  // "a/" fail. The slash at the end of "a/" leaves an empty last part, which the same test catches
  // as the double slash.
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  for (;;) {
    size_t end = name.find('/', start);
    std::string_view part(name.data() + start, (end == std::string::npos ? name.size() : end) - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// The map asset is text; a leading UTF-8 byte-order mark is no part of it.
std::string_view WithoutByteOrderMark(std::string_view text) {
  // The map reader trims white space and braces but not this mark. Left in place, it would shield
  // the opening brace, and the first pair's key would keep mark, brace and quote, so that resource
  // could not be found.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  return text;
}

}  // namespace

// The caches and settings behind the static methods. A key in resBundles means that the bundle was
// loaded once, not that it is still usable: an entry can outlive its Unload, so asset lookups test
// IsUnloaded as well.
struct ResourceManager::State {
  std::string ResDir = package_layout::kResDir;
  std::string ResLuaDir = package_layout::kLuaDir;
  std::shared_ptr<AssetBundleManifest> manifest;
  std::vector<std::string> searchPaths;
  std::map<std::string, std::shared_ptr<AssetBundle>> resBundles;
  TextMap res2abname;
  bool forceUseAB = false;
  std::map<std::string, std::shared_ptr<engine::Sprite>> localSprites;
  // Bundles tried since the outermost LoadAB began. Each is tried once per
  // request: a dependency cycle ends instead of recursing, and a chain of
  // failing dependencies costs one attempt each instead of 2^depth.
  std::set<std::string> attempted;
  // Number of LoadAB calls now on the stack. With a.ab needing b.ab it runs 1, 2, 1, 0, and
  // attempted is emptied only at 0, so the set covers the whole request.
  int loadDepth = 0;

  State() {
    // Registered in the constructor because S() builds the State once, which gives one handler. It
    // is not in place until some method has first touched the State.
    engine::SpriteAtlasManager::AddAtlasRequested(
        [](const std::string& atlasName, const engine::SpriteAtlasManager::Callback& callback) {
          RequestAtlas(atlasName, callback);
        });
  }
};

ResourceManager::State& ResourceManager::S() {
  // Built on first use and never deleted, so no destructor runs at program exit while other static
  // objects may still call in.
  static State* s = new State();
  return *s;
}

// ---- asset types -------------------------------------------------------------

AssetType AssetType::Any() {
  return {[](engine::AssetBundle& b, const std::string& path) { return b.LoadAsset(path); }};
}

// The kind is compared as exact text. An asset of another kind gives null, just like a missing
// entry, so the caller cannot tell the two apart.
AssetType AssetType::OfKind(std::string kind) {
  return {[kind = std::move(kind)](engine::AssetBundle& b, const std::string& path) -> std::shared_ptr<engine::Object> {
    auto a = b.LoadAsset<engine::Asset>(path);
    return a && a->kind() == kind ? a : nullptr;
  }};
}

template <>
AssetType AssetType::Of<engine::Sprite>() {
  return {[](engine::AssetBundle& b, const std::string& path) -> std::shared_ptr<engine::Object> {
    // An image entry is imported as a texture that carries its sprite.
    return engine::Sprite::OfTexture(b.LoadAsset<engine::Texture2D>(path));
  }};
}

// ---- state -------------------------------------------------------------------

bool ResourceManager::UseAB() { return S().forceUseAB || !Device::IsEditor(); }

std::string ResourceManager::ResDir() { return S().ResDir; }
void ResourceManager::set_ResDir(std::string value) { S().ResDir = std::move(value); }
std::string ResourceManager::ResLuaDir() { return S().ResLuaDir; }
void ResourceManager::set_ResLuaDir(std::string value) { S().ResLuaDir = std::move(value); }
std::shared_ptr<engine::AssetBundleManifest> ResourceManager::manifest() { return S().manifest; }
void ResourceManager::set_manifest(std::shared_ptr<AssetBundleManifest> value) { S().manifest = std::move(value); }

std::vector<std::string> ResourceManager::SearchPaths() { return S().searchPaths; }
bool ResourceManager::IsCached(const std::string& abname) { return S().resBundles.count(abname) > 0; }

std::optional<std::string> ResourceManager::BundleOf(std::string_view name) {
  // Hands out a copy, so the caller's text does not depend on the map, which Init replaces as a
  // whole.
  if (const std::string* b = S().res2abname.Find(name)) return *b;
  return std::nullopt;
}

void ResourceManager::AddSearchPath(const std::string& path) {
  auto& list = S().searchPaths;
  // LoadAB walks the list from the front, so the newest folder wins. A listed path keeps its
  // place: adding "a", "b" and "a" again leaves "b", "a".
  if (std::find(list.begin(), list.end(), path) == list.end()) list.insert(list.begin(), path);
}

// ---- bundles -----------------------------------------------------------------

std::shared_ptr<engine::AssetBundle> ResourceManager::GetAB(const std::string& abname, bool dependency) {
  auto& s = S();
  // Any entry counts as a hit, even one whose bundle has since been unloaded. A failed load leaves
  // no entry, so the result is null and a later request tries the files again.
  if (!s.resBundles.count(abname)) LoadAB(abname, dependency);
  auto it = s.resBundles.find(abname);
  return it == s.resBundles.end() ? nullptr : it->second;
}

void ResourceManager::LoadAB(const std::string& abname, bool dependency) {
  auto& s = S();
  if (!IsPlainBundleName(abname)) {
    engine::Log::Warning("LoadAB " + abname + " refused: not a relative bundle path");
    return;
  }
  if (!s.attempted.insert(abname).second) return;
  ++s.loadDepth;
  // Lowers the depth on every way out, including the return inside the folder loop. A missed
  // decrement would leave attempted filled and block later requests for those names.
  struct Done {
    State& s;
    ~Done() {
      if (--s.loadDepth == 0) s.attempted.clear();
    }
  } done{s};

  // Dependencies are loaded before the bundle that needs them is opened. One that fails does not
  // stop the request: the bundle itself is still tried.
  if (dependency) LoadDependency(abname);
  for (const auto& folder : s.searchPaths) {
    const std::string path = JoinPath(folder, abname);
    // A folder without the file is skipped quietly. A file that is there but fails to load is
    // logged and the search goes on, so a copy in a later folder or the packaged one can still
    // serve.
    if (!IsFile(path)) continue;
    if (auto bundle = AssetBundle::LoadFromFile(path)) {
      s.resBundles[abname] = std::move(bundle);
      return;
    }
    engine::Log::Warning("LoadAB " + path + " failed");
  }
  // The packaged folder comes last. This method logs nothing when it fails too; the absent cache
  // entry is the only sign.
  if (auto bundle = AssetBundle::LoadFromFile(JoinPath(engine::Application::streamingAssetsPath(), abname)))
    s.resBundles[abname] = std::move(bundle);
}

void ResourceManager::LoadDependency(const std::string& abname) {
  auto& s = S();
  // Without a manifest nothing is known about dependencies.
  if (IsNull(s.manifest)) return;
  // The list is the whole closure with every bundle after its own
  // dependencies, so each is loaded without asking the manifest again: one
  // walk per request, linear in the manifest.
  for (const auto& name : s.manifest->GetAllDependencies(abname)) {
    // Skips what is cached and what this request has already tried, which includes the requested
    // bundle itself should the list name it.
    if (s.resBundles.count(name) || s.attempted.count(name)) continue;
    LoadAB(name, false);
  }
}

bool ResourceManager::IsOstrelNull(const std::shared_ptr<Object>& obj) { return engine::IsNull(obj); }

std::shared_ptr<engine::Object> ResourceManager::GetFromAB(std::string_view name, const AssetType& type) {
  auto& s = S();
  // With "json/a.json" mapped to "assets/json.ab" and the default ResDir, the entry asked for is
  // "Assets/ResDev/json/a.json" in that bundle. A name without a mapping ends here, before any
  // file is touched.
  const std::string* abname = s.res2abname.Find(name);
  if (!abname) return nullptr;
  auto bundle = GetAB(*abname, true);
  if (IsNull(bundle) || bundle->IsUnloaded()) return nullptr;
  if (!type.load) return nullptr;
  auto asset = type.load(*bundle, s.ResDir + std::string(name));
  return IsOstrelNull(asset) ? nullptr : asset;
}

void ResourceManager::Init() {
  if (!UseAB()) return;
  auto& s = S();
  // A second Init reads both bundles again instead of the unloaded entries
  // that the first one left.
  for (const auto& name : {kManifestBundle, kMapBundle}) {
    // GetAB would take a stale entry for a hit and never reopen the file. An entry that is still
    // loaded stays and is reused.
    auto it = s.resBundles.find(name);
    if (it != s.resBundles.end() && (IsNull(it->second) || it->second->IsUnloaded())) s.resBundles.erase(it);
  }

  // Asks for no dependencies, because the manifest that lists them is only now being read.
  auto ab = GetAB(kManifestBundle, false);
  if (IsNull(ab) || ab->IsUnloaded()) throw ResourceError("cannot load the bundle " + kManifestBundle);
  s.manifest = ab->LoadAsset<AssetBundleManifest>(package_layout::kManifestAsset);
  // The manifest object stays in use after this call, so its assets are not unloaded with the
  // bundle. The map bundle below can go completely, since only the parsed pairs are kept.
  ab->Unload(false);

  auto map = GetAB(kMapBundle, false);
  if (IsNull(map) || map->IsUnloaded()) throw ResourceError("cannot load the bundle " + kMapBundle);
  auto text = map->LoadAsset<engine::TextAsset>(s.ResDir + package_layout::kMapName);
  if (IsNull(text)) {
    map->Unload(true);
    throw ResourceError("the bundle " + kMapBundle + " holds no " + s.ResDir + package_layout::kMapName);
  }
  // Read with the flat dialect, which never fails: whatever pairs it cuts
  // out are the map. Bundle names that are not plain relative paths are
  // refused later, when a lookup tries to load them.
  TextMap parsed = ManualJsonSerializer::Deserialize(WithoutByteOrderMark(text->text()));
  // Must follow the parsing, which reads the text asset that belongs to this bundle.
  map->Unload(true);
  s.res2abname = std::move(parsed);
}

// With the manifest gone, LoadDependency returns at once, so bundles requested before the next
// Init load without their dependencies. Search folders have to be added again as well.
void ResourceManager::Clear() {
  auto& s = S();
  for (auto& [name, bundle] : s.resBundles)
    if (!IsNull(bundle) && !bundle->IsUnloaded()) bundle->Unload(true);
  s.resBundles.clear();
  s.searchPaths.clear();
  s.manifest = nullptr;
  s.localSprites.clear();
  engine::Log::Info("All assets unloaded successfully");
}

// ---- assets ------------------------------------------------------------------

std::shared_ptr<engine::Object> ResourceManager::Get(std::string_view name, const AssetType& type) {
  return GetFromAB(name, type);
}

// This and the typed getters below go through Get<T>, which picks the loader for T and casts the
// result; a miss or a wrong type gives null.
std::shared_ptr<engine::Sprite> ResourceManager::GetSprite(std::string_view name) {
  return Get<engine::Sprite>(name);
}
std::shared_ptr<engine::Texture2D> ResourceManager::GetTexture(std::string_view name) {
  return Get<engine::Texture2D>(name);
}
std::shared_ptr<engine::TextAsset> ResourceManager::GetTextAsset(std::string_view name) {
  return Get<engine::TextAsset>(name);
}
std::shared_ptr<engine::SpriteAtlas> ResourceManager::GetSpriteAtlas(std::string_view name) {
  return Get<engine::SpriteAtlas>(name);
}
std::shared_ptr<engine::Shader> ResourceManager::GetShader(std::string_view name) {
  return Get<engine::Shader>(name);
}
std::shared_ptr<engine::Material> ResourceManager::GetMaterial(std::string_view name) {
  return Get<engine::Material>(name);
}
std::shared_ptr<engine::Font> ResourceManager::GetFont(std::string_view name) { return Get<engine::Font>(name); }
std::shared_ptr<engine::PrefabAsset> ResourceManager::GetPrefab(std::string_view name) {
  return Get<engine::PrefabAsset>(name);
}
std::shared_ptr<engine::AudioClip> ResourceManager::GetAudio(std::string_view name) {
  return Get<engine::AudioClip>(name);
}
std::shared_ptr<engine::AnimationClip> ResourceManager::GetAnimationClip(std::string_view name) {
  return Get<engine::AnimationClip>(name);
}
std::shared_ptr<engine::Asset> ResourceManager::GetSkeletonDataAsset(std::string_view name) {
  return std::dynamic_pointer_cast<engine::Asset>(Get(name, AssetType::OfKind("SkeletonDataAsset")));
}

std::shared_ptr<engine::Sprite> ResourceManager::GetLocalSprite(const std::string& path) {
  auto& s = S();
  // Keyed by the path text alone: a file that changes on disk is not read again until the cache is
  // emptied.
  if (auto it = s.localSprites.find(path); it != s.localSprites.end()) return it->second;
  if (!IsFile(path)) return nullptr;
  auto bytes = engine::ReadWholeFile(path);
  if (!bytes) return nullptr;
  // The size 0 by 0 is provisional. The rectangle below must be computed after LoadImage: a 64 by
  // 32 image gives {0, 0, 64, 32}, the whole picture.
  auto texture = engine::MakeObject<engine::Texture2D>(0, 0);
  texture->LoadImage(*bytes);
  auto sprite = engine::Sprite::Create(texture, {0, 0, float(texture->width()), float(texture->height())},
                                       {0.5f, 0.5f});
  s.localSprites[path] = sprite;
  return sprite;
}

void ResourceManager::UnloadlocalSprite() {
  auto& s = S();
  for (auto& [path, sprite] : s.localSprites) {
    if (!sprite) continue;
    // The texture is reached through the sprite, so it is dealt with first.
    if (sprite->texture()) engine::Destroy(sprite->texture());
    engine::Destroy(sprite);
  }
  s.localSprites.clear();
}

void ResourceManager::RequestAtlas(const std::string& atlasName,
                                   const std::function<void(std::shared_ptr<engine::SpriteAtlas>)>& callback) {
  engine::Log::Info("RequestAtlas() atlasName: " + atlasName);
  // Atlas "ui" becomes the resource "atlas/ui.spriteatlas" and needs an entry in the name map like
  // any other. The callback runs before this method returns, and with null when nothing is found.
  auto atlas = GetSpriteAtlas("atlas/" + atlasName + ".spriteatlas");
  if (callback) callback(std::move(atlas));
}

// ---- scripts -----------------------------------------------------------------

std::optional<std::string> ResourceManager::GetLua(std::string_view name) {
  // Read once, so that the source and the header test follow the same mode. Editor files are plain
  // source and skip the test.
  const bool useAB = UseAB();
  auto result = useAB ? GetLuaFromBundle(name) : GetLuaFromFile(name);
  if (result && useAB && !ValidateSignature(name, *result)) return std::nullopt;
  return result;
}

std::optional<std::string> ResourceManager::GetLuaFromBundle(std::string_view name) {
  auto bundle = GetAB(kLuaBundle, true);
  if (IsNull(bundle) || bundle->IsUnloaded()) return std::nullopt;
  auto asset = bundle->LoadAsset<engine::TextAsset>(package_layout::ModuleEntry(name));
  if (IsNull(asset)) return std::nullopt;
  return DecodeBytes(asset->bytes());
}

std::optional<std::string> ResourceManager::GetLuaFromFile(std::string_view name) {
  // A NUL would cut the path short at the file system.
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  // Module "ui.main" is read from "Scripts/lua/ui/main.lua" under the data folder.
  const std::string file = engine::Application::dataPath() + "/Scripts/lua/" + ModulePath(name) + ".lua";
  if (!IsFile(file)) return std::nullopt;
  auto bytes = engine::ReadWholeFile(file);
  if (!bytes) return std::nullopt;
  if (bytes->size() >= 3 && bytes->compare(0, 3, "\xEF\xBB\xBF") == 0) bytes->erase(0, 3);
  return bytes;
}

bool ResourceManager::ValidateSignature(std::string_view filepath, const std::string& data) {
  // Protects the reads up to data[3]; shorter scripts, empty ones included, pass untested.
  if (data.size() < 4) return true;
  if (static_cast<unsigned char>(data[0]) != 0x1B) {
    engine::Log::Warning("[Lua Security] Loaded SOURCE CODE (Not Compiled): " + std::string(filepath));
    return true;
  }
  // Reached only when the first byte is the escape that opens compiled Lua. The standard header,
  // escape followed by "Lua", is refused here, while plain source was let through above with a
  // warning.
  if (data[1] == 'G' && data[2] == '6' && data[3] == '4') return true;
  engine::Log::Error("[Lua Security] Native 环境检测到错误的字节码签名 (Expect G64): " + std::string(filepath));
  return false;
}

std::optional<std::string> ResourceManager::DecodeBytes(const std::string& arr) {
  // An empty entry is a module that exists with no text, so it gives an empty string, not "not
  // found".
  if (arr.empty()) return std::string();
  // Enciphered output is a whole number of words, at least one of data and
  // the length word; anything else is damaged, however its last word reads.
  if (arr.size() < 8 || arr.size() % 4 != 0) return std::nullopt;
  std::string key = AppConst::Etaew();
  auto plain = XXTEA::DecryptRaw({reinterpret_cast<const std::uint8_t*>(arr.data()), arr.size()},
                                 {reinterpret_cast<const std::uint8_t*>(key.data()), key.size()});
  // Wipes the local copy of the key before the result is tested, so the failing return is covered
  // too. A plain memset on a buffer that is no longer used could be optimized away.
  OPENSSL_cleanse(key.data(), key.size());
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

}  // namespace App
