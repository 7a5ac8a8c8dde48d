/*
 * Loads the bundles a scene needs, at once or in a coroutine that reports progress, and unloads
 * them with the scene. Two maps work together: scenesAssetBundles lists the bundles of each scene,
 * and assetBundles keeps one bundle per path for reuse between scenes. A scene's key in the first
 * map marks it as started, and its removal tells a running LoadRoutine to stop.
 */
#include "shell/scene_manager.h"

#include "platform/engine/log.h"
#include "shell/device.h"
#include "shell/resource_manager.h"

namespace App {

namespace engine = platform::engine;

// Nothing is put between root and path, so a separator has to come from one of them.
std::string SceneManager::BundleFile(const std::string& path) {
  return Device::GetBundlePlatformRootPath() + path + ".ostrel3d";
}

void SceneManager::Report(const LoadSceneCallback& callback, int progress) {
  if (callback) callback(progress);
}

namespace {

void WarnUnreadable(const std::string& scene, const std::string& path) {
  engine::Log::Warning("LoadScene " + scene + ": cannot read bundle file " + SceneManager::BundleFile(path));
}

}  // namespace

// Settles which bundle stands for a path: a usable cached one wins and a different newcomer is
// unloaded, while an unloaded entry is replaced.
SceneManager::BundlePtr SceneManager::Keep(const std::string& path, BundlePtr bundle) {
  auto it = assetBundles.find(path);
  if (it != assetBundles.end() && it->second && !it->second->IsUnloaded()) {
    if (bundle && bundle != it->second) bundle->Unload(true);
    return it->second;
  }
  if (bundle) assetBundles[path] = bundle;
  return bundle;
}

void SceneManager::LoadAsyncScene(const std::string& name, const std::vector<std::string>& paths,
                                  LoadSceneCallback callback) {
  StartRoutine(LoadRoutine(name, paths, std::move(callback)));
}

// Parameters are taken by value because the coroutine outlives the call that starts it; references
// would dangle after the first wait.
engine::Routine SceneManager::LoadRoutine(std::string name, std::vector<std::string> paths,
                                          LoadSceneCallback callback) {
  if (!ResourceManager::UseAB() || scenesAssetBundles.count(name)) {
    Report(callback, 100);
    co_return;
  }
  scenesAssetBundles[name];
  if (paths.empty()) {
    Report(callback, 100);
    co_return;
  }
  float progress = 0;
  const float step = 100.0f / float(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    // Looked up afresh each round, because the callback may have unloaded the scene.
    auto scene = scenesAssetBundles.find(name);
    if (scene == scenesAssetBundles.end()) co_return;  // unloaded while loading
    if (!scene->second.count(path)) {
      BundlePtr bundle = CachedBundle(path);
      if (!bundle) {
        // Scenes waiting for the same file share one request. The slot reference is not used after
        // the wait, when the entry may be gone.
        auto& request = reading_[path];
        if (!request) request = engine::AssetBundle::LoadFromFileAsync(BundleFile(path));
        auto mine = request;
        // The condition holds a plain pointer (`mine` keeps the request alive
        // in this frame): a wait with a non-trivial capture trips a compiler
        // fault that destroys the temporary twice.
        co_await engine::WaitUntil{[request = mine.get()] { return request->isDone(); }};
        // Another waiter may have removed this request and a newer one taken its place, so only
        // the own request is erased.
        if (auto r = reading_.find(path); r != reading_.end() && r->second == mine) reading_.erase(r);
        // A synchronous load may have cached this path during the wait, so the result goes through
        // Keep.
        bundle = Keep(path, mine->assetBundle());
        if (!bundle && !mine->assetBundle()) WarnUnreadable(name, path);
        scene = scenesAssetBundles.find(name);
        if (scene == scenesAssetBundles.end()) co_return;
      }
      if (bundle) scene->second[path] = bundle;
    }
    progress += step;
    // Three paths report 33, 66 and 100. The last value is fixed because the float sum may fall
    // short, and unreadable files count as steps too.
    Report(callback, i + 1 == paths.size() ? 100 : int(progress));
  }
}

void SceneManager::LoadSyncScene(const std::string& name, const std::vector<std::string>& paths) {
  if (!ResourceManager::UseAB() || scenesAssetBundles.count(name)) return;
  auto& scene = scenesAssetBundles[name];
  for (auto& path : paths) {
    if (scene.count(path)) continue;
    BundlePtr bundle = CachedBundle(path);
    if (!bundle) {
      bundle = Keep(path, engine::AssetBundle::LoadFromFile(BundleFile(path)));
      if (!bundle) WarnUnreadable(name, path);
    }
    if (bundle) scene[path] = bundle;
  }
}

void SceneManager::UnLoadScene(const std::string& name) {
  if (!ResourceManager::UseAB()) {
    engine::UnloadUnusedAssets();
    return;
  }
  auto it = scenesAssetBundles.find(name);
  if (it == scenesAssetBundles.end()) return;
  for (auto& [path, bundle] : it->second) {
    if (bundle && !bundle->IsUnloaded()) bundle->Unload(true);
    // The path may hold a newer bundle by now, which must stay cached.
    if (auto c = assetBundles.find(path); c != assetBundles.end() && c->second == bundle) assetBundles.erase(c);
  }
  scenesAssetBundles.erase(it);
}

std::map<std::string, SceneManager::BundlePtr> SceneManager::SceneBundles(const std::string& name) const {
  auto it = scenesAssetBundles.find(name);
  return it == scenesAssetBundles.end() ? std::map<std::string, BundlePtr>{} : it->second;
}

// Treats an unloaded bundle as absent, so callers read the file again.
SceneManager::BundlePtr SceneManager::CachedBundle(const std::string& path) const {
  auto it = assetBundles.find(path);
  if (it == assetBundles.end() || !it->second || it->second->IsUnloaded()) return nullptr;
  return it->second;
}

}  // namespace App
