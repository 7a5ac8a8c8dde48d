#include "platform/lua/registry.h"
#include "shell/scene_manager.h"
#include "shell/wrap_game.h"

namespace App {

void WrapSceneManager(platform::lua::Registry& r) {
  using T = SceneManager;
  r.cls<T>("App.SceneManager")
      .summary("Loads and unloads scene bundles, at once or in the background.")
      .base<platform::engine::Behaviour>()
      .ctor<>()
      .component()
      .method("LoadAsyncScene", &T::LoadAsyncScene,
              [](T& s, const std::string& name, const std::vector<std::string>& paths) {
                s.LoadAsyncScene(name, paths, nullptr);
              })
      .method("LoadSyncScene", &T::LoadSyncScene)
      .method("UnLoadScene", &T::UnLoadScene);
}

}  // namespace App
