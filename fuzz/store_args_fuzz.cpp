// The store service's readers of script arguments on arbitrary bytes: the
// payment argument of the check and the submission, and the charge report.
// An argument that cannot be read is answered false at once; none may be
// answered twice or crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/engine/log.h"
#include "services/c_tap_tap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::engine::Log::SetStderr(false), true);
  (void)quiet;
  std::string args(reinterpret_cast<const char*>(data), size);
  auto store = Korvane::SDK::CTapTap::Instance();  // not started: every answer is immediate
  for (int op = 0; op < 2; ++op) {
    int answers = 0;
    Korvane::SDK::CTapTap::FlagCallback count([&](bool) { ++answers; });
    if (op == 0)
      store->CheckPaymentLimit(args, count);
    else
      store->SubmitPayment(args, count);
    if (answers != 1) std::abort();
  }
  try {
    store->ReportCharge(args);
  } catch (const std::runtime_error&) {
    // a member of the wrong type in a well-formed report reaches the caller
  }
  return 0;
}
