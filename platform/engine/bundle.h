#pragma once
// Asset bundles: zip archives whose entries are assets (docs/bundle-format.md).
// A loaded bundle stays loaded, and listed by GetAllLoadedAssetBundles, until
// it is unloaded, even when nobody holds it. Main thread only, except that
// LoadFromFileAsync reads on a worker.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/object.h"

namespace platform::engine {

class BundleArchive;
class AssetBundleCreateRequest;

class AssetBundle : public Object {
  struct Key {
    explicit Key() = default;
  };

 public:
  AssetBundle(Key, std::string name, std::unique_ptr<BundleArchive> archive);
  ~AssetBundle() override;

  // None on any failure (missing, damaged, truncated, not a bundle); logs
  // nothing, callers decide. name() is `path` as given.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  // Reads and opens the file on a worker; the request completes on the main
  // thread in a later frame.
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);

  static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles(bool unloadAllObjects);

  // `name` is matched without regard to ASCII case against, in this order,
  // the full entry path, the file name with extension, the asset name (file
  // name without extension); the first level with a match decides, and among
  // its matches the first in archive order (of type T for the typed form).
  // None when absent, of another type, damaged, or the bundle is unloaded.
  // The same entry gives the same object until it is destroyed.
  std::shared_ptr<Object> LoadAsset(std::string_view name);
  template <class T>
  std::shared_ptr<T> LoadAsset(std::string_view name);

  // Every entry that loads, in archive order.
  std::vector<std::shared_ptr<Object>> LoadAllAssets();
  template <class T>
  std::vector<std::shared_ptr<T>> LoadAllAssets();

  // Entry paths as stored, in archive order; empty once unloaded.
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view name) const;

  // Closes the bundle (it then counts as destroyed). With true, every asset
  // loaded from it is destroyed as well; with false they stay usable. A
  // second call does nothing.
  void Unload(bool unloadAllLoadedObjects);
  bool IsUnloaded() const { return unloaded_; }

  // Drops and destroys the cached assets that only the bundle still holds.
  void ReleaseUnusedAssets();

 protected:
  // Destroying a bundle directly unloads it, keeping its assets.
  void OnDestroyed() override;

 private:
  static std::shared_ptr<AssetBundle> Open(std::string name, std::unique_ptr<BundleArchive> archive);
  const std::vector<size_t>* Candidates(std::string_view name) const;
  std::shared_ptr<Object> LoadEntry(size_t i);

  std::unique_ptr<BundleArchive> archive_;
  std::vector<std::string> paths_;
  // Lower-case keys: full path, file name, asset name -> entries in order.
  std::unordered_map<std::string, std::vector<size_t>> by_path_, by_file_, by_name_;
  std::vector<std::shared_ptr<Object>> loaded_;
  bool unloaded_ = false;
};

// Result of LoadFromFileAsync. Read from the main thread.
class AssetBundleCreateRequest {
 public:
  using Callback = std::function<void(AssetBundleCreateRequest&)>;

  bool isDone() const { return done_; }
  // 0 at start, 0.5 once the file is read, 1 when done.
  float progress() const { return progress_.load(); }
  // The bundle, or none when it failed or is not done yet.
  std::shared_ptr<AssetBundle> assetBundle() const { return bundle_; }
  const std::string& path() const { return path_; }

  // Runs `cb` on the main thread when the request completes; at once when it
  // has already completed. An error escaping it is reported, the others run.
  void AddCompleted(Callback cb);

 private:
  friend class AssetBundle;
  explicit AssetBundleCreateRequest(std::string path) : path_(std::move(path)) {}
  void Complete(std::shared_ptr<AssetBundle> bundle);

  std::string path_;
  std::atomic<float> progress_{0.0f};
  bool done_ = false;
  std::shared_ptr<AssetBundle> bundle_;
  std::vector<Callback> callbacks_;
};

// Every loaded bundle forgets and destroys the assets that nobody else
// holds; the next LoadAsset makes them anew.
void UnloadUnusedAssets();

template <class T>
std::shared_ptr<T> AssetBundle::LoadAsset(std::string_view name) {
  if (unloaded_) return nullptr;
  const auto* c = Candidates(name);
  if (!c) return nullptr;
  for (size_t i : *c)
    if (auto t = std::dynamic_pointer_cast<T>(LoadEntry(i))) return t;
  return nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> AssetBundle::LoadAllAssets() {
  std::vector<std::shared_ptr<T>> out;
  for (auto& o : LoadAllAssets())
    if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(std::move(t));
  return out;
}

}  // namespace platform::engine
