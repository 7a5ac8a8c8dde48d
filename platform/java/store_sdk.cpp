#include "platform/java/store_sdk.h"

#include <mutex>

namespace platform::java {
namespace {

// Accepts everything, answers nothing: a desktop run has no store.
class InertStoreSdk final : public StoreSdk {
 public:
  void RegisterInitListener(std::shared_ptr<StoreInitListener>) override {}
  void UnregisterInitListener(const std::shared_ptr<StoreInitListener>&) override {}
  void Init(StoreCoreOptions, std::vector<StoreModuleOptions>) override {}
  void GetCurrentAccount(AccountDone) override {}
  void Login(std::vector<std::string>, AccountDone) override {}
  void Logout() override {}
  void RegisterComplianceCallback(ComplianceCallback) override {}
  void StartCompliance(std::string) override {}
  void ExitCompliance() override {}
  void CheckPaymentLimit(int64_t, LimitDone) override {}
  void SubmitPayment(int64_t, SubmitDone) override {}
  void SetUserId(std::string) override {}
  void ClearUser() override {}
  void ReportPurchase(StorePurchase) override {}
  void ReportCustomEvent(std::string, std::string) override {}
};

std::mutex g_sdkLock;
std::shared_ptr<StoreSdk>& Slot() {
  static auto* s = new std::shared_ptr<StoreSdk>(std::make_shared<InertStoreSdk>());
  return *s;
}

}  // namespace

std::shared_ptr<StoreSdk> StoreSdk::Current() {
  std::lock_guard<std::mutex> g(g_sdkLock);
  return Slot();
}

void StoreSdk::Install(std::shared_ptr<StoreSdk> sdk) {
  if (!sdk) sdk = std::make_shared<InertStoreSdk>();
  std::lock_guard<std::mutex> g(g_sdkLock);
  Slot().swap(sdk);  // the old one goes after the lock
}

}  // namespace platform::java
