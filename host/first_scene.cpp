#include "host/first_scene.h"

#include "platform/engine/scene.h"

namespace host {

using platform::engine::GameObject;

std::shared_ptr<GameObject> BuildFirstScene() {
  std::shared_ptr<GameObject> root;
  platform::engine::SceneManager::LoadScene([&] {
    root = GameObject::Create(kRootObjectName);
    // The game's root component goes on `root` here.
  });
  return root;
}

}  // namespace host
