#include "platform/engine/error.h"

#include "platform/engine/log.h"

namespace platform::engine {

void ReportException(const std::exception& e) {
  if (auto* t = dynamic_cast<const TracedError*>(&e)) {
    Log::Exception(t->what(), t->stack_trace());
  } else {
    Log::Exception(e.what());
  }
}

void ReportUnknownException() { Log::Exception("unknown error"); }

}  // namespace platform::engine
