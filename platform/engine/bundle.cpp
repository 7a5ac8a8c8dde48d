/*
 * Keeps opened archives as bundles and turns their entries into assets on demand. Open registers
 * each bundle in a process-wide list that holds a strong reference until Unload removes it. A
 * lookup goes from a name through Candidates to entry indices, and LoadEntry then reads the
 * archive and caches the object under that index. paths_, loaded_ and the archive's entries share
 * the same indexing, so they must stay in step.
 */
#include "platform/engine/bundle.h"

#include <algorithm>
#include <mutex>

#include "platform/engine/ascii.h"
#include "platform/engine/bundle_archive.h"

namespace platform::engine {
namespace {

// Loaded bundles are kept alive here until they are unloaded, as the engine
// keeps them whether or not a script still holds one.
struct Loaded {
  std::mutex lock;
  std::vector<std::shared_ptr<AssetBundle>> bundles;
};
Loaded& LoadedBundles() {
  // Never deleted, so the list is still usable while other statics are destroyed at exit.
  static Loaded* l = new Loaded();
  return *l;
}

}  // namespace

AssetBundle::AssetBundle(Key, std::string name, std::unique_ptr<BundleArchive> archive)
    : Object(std::move(name)), archive_(std::move(archive)) {
  paths_ = archive_->entries();
  loaded_.resize(paths_.size());
  // Ascending order makes every index list follow archive order. An entry "ui/Icon.png" is filed
  // under "ui/icon.png", "icon.png" and "icon".
  for (size_t i = 0; i < paths_.size(); ++i) {
    by_path_[AsciiLower(paths_[i])].push_back(i);
    by_file_[AsciiLower(Asset::FileNameOf(paths_[i]))].push_back(i);
    by_name_[AsciiLower(Asset::NameFromPath(paths_[i]))].push_back(i);
  }
}

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  auto archive = BundleArchive::OpenFile(path);
  if (!archive) return nullptr;
  return Open(path, std::move(archive));
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::string name, std::unique_ptr<BundleArchive> archive) {
  auto bundle = MakeObject<AssetBundle>(Key{}, std::move(name), std::move(archive));
  auto& l = LoadedBundles();
  std::lock_guard<std::mutex> g(l.lock);
  l.bundles.push_back(bundle);
  return bundle;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
  auto& l = LoadedBundles();
  std::lock_guard<std::mutex> g(l.lock);
  return l.bundles;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Iterates over a copy, because each Unload erases its bundle from the list and takes the lock
  // itself.
  for (auto& b : GetAllLoadedAssetBundles()) b->Unload(unloadAllObjects);
}

const std::vector<size_t>* AssetBundle::Candidates(std::string_view name) const {
  std::string key = AsciiLower(name);
  for (auto* level : {&by_path_, &by_file_, &by_name_}) {
    auto it = level->find(key);
    if (it != level->end()) return &it->second;
  }
  return nullptr;
}

std::shared_ptr<Object> AssetBundle::LoadEntry(size_t i) {
  if (unloaded_ || i >= loaded_.size()) return nullptr;
  auto& slot = loaded_[i];
  // A destroyed object still in its slot does not count as cached; the entry is read again and a
  // new object made.
  if (slot && !slot->destroyed()) return slot;
  slot.reset();
  auto bytes = archive_->Read(i);
  if (!bytes) return nullptr;
  slot = AssetKinds::Make(AssetSource{paths_[i], std::move(*bytes)});
  return slot;
}

std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view name) { return LoadAsset<Object>(name); }

std::vector<std::shared_ptr<Object>> AssetBundle::LoadAllAssets() {
  std::vector<std::shared_ptr<Object>> out;
  for (size_t i = 0; i < paths_.size(); ++i)
    if (auto o = LoadEntry(i)) out.push_back(std::move(o));
  return out;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  if (unloaded_) return {};
  return paths_;
}

bool AssetBundle::Contains(std::string_view name) const { return !unloaded_ && Candidates(name) != nullptr; }

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloaded_) return;
  // Set before anything else, so OnDestroyed finds it true and does not start a second unload.
  unloaded_ = true;
  // Taken out of the member first, so the assets can still be marked after the bundle's own state
  // is emptied.
  auto assets = std::move(loaded_);
  loaded_.clear();
  archive_.reset();
  by_path_.clear();
  by_file_.clear();
  by_name_.clear();
  // The registry may hold the last reference: keep it until we are done.
  std::shared_ptr<AssetBundle> keep;
  {
    auto& l = LoadedBundles();
    std::lock_guard<std::mutex> g(l.lock);
    auto it = std::find_if(l.bundles.begin(), l.bundles.end(),
                           [this](const std::shared_ptr<AssetBundle>& b) { return b.get() == this; });
    if (it != l.bundles.end()) {
      // Moved out rather than just erased; otherwise dropping the last reference here would delete
      // this object while the function is still running.
      keep = std::move(*it);
      l.bundles.erase(it);
    }
  }
  if (unloadAllLoadedObjects)
    for (auto& a : assets)
      if (a) a->MarkDestroyed();
  MarkDestroyed();
}

void AssetBundle::OnDestroyed() {
  if (!unloaded_) Unload(false);
}

void AssetBundle::ReleaseUnusedAssets() {
  for (auto& slot : loaded_) {
    if (!slot) continue;
    // A count of one means the slot is the sole owner. The next line also clears slots whose
    // object was destroyed elsewhere, even if others still hold it.
    if (slot.use_count() == 1) slot->MarkDestroyed();
    if (slot->destroyed()) slot.reset();
  }
}

void UnloadUnusedAssets() {
  for (auto& b : AssetBundle::GetAllLoadedAssetBundles()) b->ReleaseUnusedAssets();
}

}  // namespace platform::engine
