/*
 * Registers two named shutdown callbacks, each of which looks up its components when it runs, not
 * when it is registered.
 */
#include "components/component_shutdown.h"

#include "components/event_trigger_listener.h"
#include "components/lua_callback_behaviour.h"
#include "platform/engine/destroy.h"
#include "shell/shutdown_registry.h"

namespace App {

namespace {
template <class T>
void DestroyEveryLive() {
  // Destroying one component may lead to the end of another in the list, so each is tested just
  // before its turn.
  for (auto& c : platform::engine::Object::FindObjectsOfType<T>())
    if (!c->destroyed()) platform::engine::DestroyImmediate(c);
}
}  // namespace

void RegisterComponentShutdown() {
  ShutdownRegistry::Register("EventTriggerListener", [] { DestroyEveryLive<EventTriggerListener>(); });
  ShutdownRegistry::Register("LuaCallbackBehaviour", [] { DestroyEveryLive<LuaCallbackBehaviour>(); });
}

}  // namespace App
