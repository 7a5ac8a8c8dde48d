/*
 * Connects the UI's input source and canvas registry to one run: SetUpUI installs them, TearDownUI
 * empties them.
 */
#include "host/ui_input.h"

#include "platform/engine/destroy.h"
#include "platform/engine/player.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_script.h"

namespace host {

namespace ui = platform::ui;

// Only InputScriptError becomes a reason; any other exception passes through to the caller.
std::variant<std::shared_ptr<ui::InputSource>, std::string> LoadInputScript(const std::string& path) {
  try {
    return std::shared_ptr<ui::InputSource>(ui::InputScriptPlayer::FromFile(path));
  } catch (const ui::InputScriptError& e) {
    return std::string(e.what());
  }
}

std::shared_ptr<platform::engine::GameObject> SetUpUI(platform::engine::Player& player,
                                                      std::shared_ptr<ui::InputSource> input) {
  ui::CanvasUpdateRegistry::Install(player);
  ui::InputModule::SetInputSource(std::move(input));
  auto go = platform::engine::GameObject::Create(kEventSystemObjectName);
  go->AddComponent<ui::EventSystem>();
  go->AddComponent<ui::InputModule>();
  platform::engine::DontDestroyOnLoad(go);
  return go;
}

void TearDownUI() {
  // The source is set on the module's class and not on the event system object, so destroying the
  // scene does not clear it.
  ui::InputModule::SetInputSource(nullptr);
  ui::CanvasUpdateRegistry::Clear();
}

}  // namespace host
