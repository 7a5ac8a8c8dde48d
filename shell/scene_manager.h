#pragma once
// Loads and unloads the asset bundles that scenes need, for scripts. A scene
// is a name the scripts choose with a list of bundle paths; each path names
// the file Device::GetBundlePlatformRootPath() + path + ".ostrel3d". Loaded
// bundles are cached per component and shared by its scenes; unloading a
// scene unloads exactly the bundles it took (with their assets), also those
// another scene shares. These bundles are apart from the resource manager's:
// no search path, no overlay, no manifest, and ResourceManager::Clear leaves
// them loaded.
//
// Loads run at once (LoadSyncScene) or as a routine of this component that
// reports an integer percentage after each path (LoadAsyncScene); the last
// report is 100. A path listed twice is taken once; a read that two loads
// need is made once and shared; a file that cannot be read is logged as a
// warning and not cached, so a later load tries again. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/bundle.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace App {

class SceneManager : public platform::engine::Behaviour {
 public:
  using LoadSceneCallback = std::function<void(int progress)>;
  using BundlePtr = std::shared_ptr<platform::engine::AssetBundle>;

  // Starts the loading routine; its first part runs inside the call.
  void LoadAsyncScene(const std::string& name, const std::vector<std::string>& paths, LoadSceneCallback callback);
  void LoadSyncScene(const std::string& name, const std::vector<std::string>& paths);
  void UnLoadScene(const std::string& name);

  // Views for tests and tools.
  bool IsSceneRegistered(const std::string& name) const { return scenesAssetBundles.count(name) > 0; }
  // The bundles a scene took, by path (none for an unknown scene).
  std::map<std::string, BundlePtr> SceneBundles(const std::string& name) const;
  BundlePtr CachedBundle(const std::string& path) const;

  // The file a bundle path names.
  static std::string BundleFile(const std::string& path);

 private:
  platform::engine::Routine LoadRoutine(std::string name, std::vector<std::string> paths, LoadSceneCallback callback);
  // Takes a read bundle into the cache, or the one already cached for the
  // path (a load that finished first), dropping the duplicate.
  BundlePtr Keep(const std::string& path, BundlePtr bundle);
  static void Report(const LoadSceneCallback& callback, int progress);

  std::map<std::string, std::map<std::string, BundlePtr>> scenesAssetBundles;
  std::map<std::string, BundlePtr> assetBundles;
  // Reads under way, shared by every load that needs the path.
  std::map<std::string, std::shared_ptr<platform::engine::AssetBundleCreateRequest>> reading_;
};

}  // namespace App
