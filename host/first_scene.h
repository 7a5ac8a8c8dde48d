#pragma once
// The first scene: the one root object that carries the game's root
// component, the scene the engine's editor would have set up.
#include <memory>

#include "platform/engine/game_object.h"

namespace host {

inline constexpr const char* kRootObjectName = "Game";

// Loads the first scene and returns its root object.
std::shared_ptr<platform::engine::GameObject> BuildFirstScene();

}  // namespace host
