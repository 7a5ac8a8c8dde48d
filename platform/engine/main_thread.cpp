/*
 * Holds the main thread's id in an atomic, starting with the thread that runs this initialiser,
 * until Set replaces it.
 */
#include "platform/engine/main_thread.h"

#include <atomic>

namespace platform::engine {
namespace {
std::atomic<std::thread::id> g_main{std::this_thread::get_id()};
}

void MainThread::Set(std::thread::id id) { g_main.store(id); }
std::thread::id MainThread::Id() { return g_main.load(); }
bool MainThread::IsCurrent() { return g_main.load() == std::this_thread::get_id(); }

}  // namespace platform::engine
