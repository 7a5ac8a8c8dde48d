#pragma once
#include <thread>

namespace platform::engine {

// The thread that made the player; engine callbacks and scripts run on it.
class MainThread {
 public:
  static void Set(std::thread::id id = std::this_thread::get_id());
  static std::thread::id Id();
  static bool IsCurrent();
};

}  // namespace platform::engine
