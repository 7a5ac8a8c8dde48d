#pragma once
// Script bindings of the start-up classes, and of the whole shell at once.
namespace platform::lua {
class Registry;
}

namespace App {

void WrapGame(platform::lua::Registry& r);
void WrapHotupdate(platform::lua::Registry& r);
// IsNull on every engine object (extends the engine's script face).
void WrapOstrelEngineObjectExtention(platform::lua::Registry& r);
void WrapSceneManager(platform::lua::Registry& r);

// Every script-facing class of the shell (the engine's script face must be
// in the same registry).
void WrapShell(platform::lua::Registry& r);

}  // namespace App
