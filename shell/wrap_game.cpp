#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/lua/registry.h"
#include "shell/game.h"
#include "shell/wrap_game.h"
#include "shell/wrap_loom.h"
#include "shell/wrap_resource_manager.h"
#include "shell/wrap_shell_basics.h"

namespace App {

void WrapGame(platform::lua::Registry& r) {
  r.cls<Game>("App.Game")
      .summary("The root component of the game: start-up, the script host, the lifecycle events and the shutdown.")
      .base<platform::engine::Behaviour>()
      .ctor<>()
      .prop("Instance", &Game::Instance, &Game::SetInstance)
      .method("RunLua", [](Game& game, std::string s) { game.RunLua(s); })
      .event("gameResumeDelegate", &Game::gameResumeDelegate)
      .event("gamePauseDelegate", &Game::gamePauseDelegate)
      .event("gameQuitDelegate", &Game::gameQuitDelegate)
      .event("gameDestroyDelegate", &Game::gameDestroyDelegate);
}

void WrapShell(platform::lua::Registry& r) {
  WrapShellBasics(r);
  WrapResourceManager(r);
  WrapLoom(r);
  WrapTimerManager(r);
  WrapGame(r);
  WrapHotupdate(r);
  WrapOstrelEngineObjectExtention(r);
  WrapSceneManager(r);
}

}  // namespace App
