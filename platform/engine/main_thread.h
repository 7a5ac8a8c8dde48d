#pragma once
#include <atomic>
#include <thread>

namespace platform::engine {

namespace detail {
// Read on every script call from C++: kept inline so the check is one load.
inline std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};
}  // namespace detail

// The thread that made the player; engine callbacks and scripts run on it.
class MainThread {
 public:
  static void Set(std::thread::id id = std::this_thread::get_id()) { detail::g_mainThread.store(id); }
  static std::thread::id Id() { return detail::g_mainThread.load(); }
  static bool IsCurrent() { return Id() == std::this_thread::get_id(); }
};

}  // namespace platform::engine
