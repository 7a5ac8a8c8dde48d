/*
 * Creates the root object and its game component inside LoadScene's callback, which must run
 * before LoadScene returns, since root is captured by reference.
 */
#include "host/first_scene.h"

#include "platform/engine/scene.h"
#include "shell/game.h"

namespace host {

using platform::engine::GameObject;

std::shared_ptr<GameObject> BuildFirstScene() {
  std::shared_ptr<GameObject> root;
  platform::engine::SceneManager::LoadScene([&] {
    root = GameObject::Create(kRootObjectName);
    root->AddComponent<App::Game>();
  });
  return root;
}

}  // namespace host
