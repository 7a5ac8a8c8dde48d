/*
 * Answers queries over the engine's root objects by filtering them into fresh vectors, and
 * switches scenes by destroying one such vector's objects before the new scene is built.
 */
#include "platform/engine/scene.h"

#include "platform/engine/error.h"
#include "platform/engine/lifecycle.h"

namespace platform::engine {

std::vector<std::shared_ptr<GameObject>> Scene::GetRootGameObjects() {
  std::vector<std::shared_ptr<GameObject>> out;
  for (auto& r : detail::Lifecycle::Roots())
    if (!r->destroyed() && !r->dontDestroyOnLoad()) out.push_back(r);
  return out;
}

std::vector<std::shared_ptr<GameObject>> Scene::GetDontDestroyOnLoadObjects() {
  std::vector<std::shared_ptr<GameObject>> out;
  for (auto& r : detail::Lifecycle::Roots())
    if (!r->destroyed() && r->dontDestroyOnLoad()) out.push_back(r);
  return out;
}

std::vector<std::shared_ptr<GameObject>> Scene::AllRootObjects() {
  std::vector<std::shared_ptr<GameObject>> out;
  for (auto& r : detail::Lifecycle::Roots())
    if (!r->destroyed()) out.push_back(r);
  return out;
}

void SceneManager::LoadScene(std::function<void()> build) {
  // The loop walks its own vector of shared pointers, so destroying roots neither disturbs the
  // iteration nor frees an object still to be visited.
  for (auto& r : Scene::GetRootGameObjects()) detail::Lifecycle::DestroyNow(r);
  if (build) Guarded(build);
}

}  // namespace platform::engine
