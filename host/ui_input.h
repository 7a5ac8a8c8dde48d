#pragma once
// The UI of a headless run: the canvas update in the player, one event
// system with its input module that survives scene loads, and the input
// script that stands in for touches (--input FILE).
#include <memory>
#include <string>
#include <variant>

#include "platform/engine/game_object.h"
#include "platform/ui/input_module.h"

namespace platform::engine {
class Player;
}

namespace host {

inline constexpr const char* kEventSystemObjectName = "EventSystem";

// Reads and checks the whole input script; a one-line reason when it
// cannot be used.
std::variant<std::shared_ptr<platform::ui::InputSource>, std::string> LoadInputScript(const std::string& path);

// Hooks the canvas update into the player and makes the kept event system
// object; `input` (none without --input) feeds its input module.
std::shared_ptr<platform::engine::GameObject> SetUpUI(platform::engine::Player& player,
                                                      std::shared_ptr<platform::ui::InputSource> input);
// Drops the input source and the queued rebuilds once the scene is gone.
void TearDownUI();

}  // namespace host
