#pragma once
// Script bindings of the main-thread dispatcher and the timer service.
namespace platform::lua {
class Registry;
}

namespace App {

void WrapLoom(platform::lua::Registry& r);          // Loom, Loom.DelayedQueueItem
void WrapTimerManager(platform::lua::Registry& r);  // TimerManager, TimerTask

}  // namespace App
