#include "platform/engine/error.h"

#include <atomic>

#include "platform/engine/log.h"

namespace platform::engine {
namespace {

std::atomic<int64_t> g_caught{0};

}  // namespace

void NoteCaughtError() { g_caught.fetch_add(1, std::memory_order_relaxed); }

int64_t CaughtErrorCount() { return g_caught.load(std::memory_order_relaxed); }

void ReportException(const std::exception& e) {
  if (auto* t = dynamic_cast<const TracedError*>(&e)) {
    Log::Exception(t->what(), t->stack_trace());
  } else {
    Log::Exception(e.what());
  }
}

void ReportUnknownException() { Log::Exception("unknown error"); }

}  // namespace platform::engine
