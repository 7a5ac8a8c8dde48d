#pragma once
// The active scene: its root objects in order. Objects kept with
// DontDestroyOnLoad survive scene loads and are not counted as its roots.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/game_object.h"

namespace platform::engine {

class Scene {
 public:
  // Live root objects of the active scene, in order.
  static std::vector<std::shared_ptr<GameObject>> GetRootGameObjects();
  // Live root objects kept across loads, in order.
  static std::vector<std::shared_ptr<GameObject>> GetDontDestroyOnLoadObjects();
  // Every live root object, kept ones included, in order.
  static std::vector<std::shared_ptr<GameObject>> AllRootObjects();
};

class SceneManager {
 public:
  // Destroys (at once) every root object not kept across loads, then runs
  // `build` to make the new scene; an error escaping it is reported.
  static void LoadScene(std::function<void()> build);
};

}  // namespace platform::engine
