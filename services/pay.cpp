#include "services/pay.h"

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "services/facade_kind.h"

namespace Korvane::SDK {

std::shared_ptr<Pay> Pay::Instance() {
  static const auto* instance = new std::shared_ptr<Pay>(std::make_shared<Pay>());
  return *instance;
}

void Pay::Charge(const std::optional<std::string>& kind, const std::optional<std::string>& args,
                 ChargeCallback func) {
  if (IsKind(kind, kKindH5)) {
    // The link is the answer: the platform opens it outside the game.
    if (args) platform::engine::Application::OpenURL(*args);
    return;
  }
  if (IsKind(kind, kKindTapTap)) {
    platform::engine::Log::Warning("[Pay] TapTap 内购未接入，且服务端未下发支付链接");
    if (func) func(false, kNotIntegratedPayload);
  }
}

void Pay::CheckPayLimit(const std::optional<std::string>& args, FlagCallback func) {
  CTapTap::Instance()->CheckPaymentLimit(args, std::move(func));
}

void Pay::SubmitPay(const std::optional<std::string>& args, FlagCallback func) {
  CTapTap::Instance()->SubmitPayment(args, std::move(func));
}

}  // namespace Korvane::SDK
