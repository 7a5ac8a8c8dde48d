#pragma once
// The simulated store SDK. Every asynchronous answer comes from the SDK's
// own thread after the set delay in the player's clock; outcomes (start-up,
// login, an account already signed in, compliance codes, payment-limit and
// submission answers) come from the simulation file or the test. Reports
// and the other one-way calls are recorded.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/library_thread.h"
#include "platform/java/simulation.h"
#include "platform/java/store_sdk.h"

namespace platform::java {

struct StoreSettings {
  struct Compliance {
    int32_t code = 500;
    std::optional<std::string> message;
    double delay = 0;  // after compliance starts, on top of the SDK's delay
  };
  struct Account {
    std::string openid = "sim-openid-0001";
    std::string unionid = "sim-unionid-0001";
    std::string name = "Korvane Player";
    std::string avatar;
    std::string email;
    std::string accessToken = R"({"kid":"sim-kid","token_type":"mac","mac_key":"sim-mac-key"})";  // JSON object
  };
  enum class Init { Success, Fail };
  enum class Login { Success, Cancel, Error, None };
  enum class Limit { Result, None, Error };
  enum class Submit { Success, Error };
  // A fault of one answering call ("init", "currentAccount", "login",
  // "compliance", "paymentLimit", "submitPayment").
  struct Fault {
    std::optional<std::string> throws;  // the call raises this Java exception and does nothing else
    int answers = 1;                    // 0: never answered; 2: answered twice
    std::optional<double> delay;        // instead of the section's delay
  };

  double delay = 0;
  Init init = Init::Success;
  int32_t initCode = 100;
  std::optional<std::string> initMessage = "init failed";
  bool signedIn = false;
  Login login = Login::Success;
  std::string loginError = "network unreachable";
  Account account;
  std::vector<Compliance> compliance = {Compliance{}};
  Limit paymentLimit = Limit::Result;
  int32_t paymentStatus = 1;
  std::string paymentError = "payment limit service unavailable";
  Submit submitPayment = Submit::Success;
  std::string submitError = "payment submission failed";
  std::map<std::string, Fault, std::less<>> faults;

  // The calls a fault can name.
  static const std::vector<std::string>& FaultCalls();
  // Section "store" (none: the defaults); raises SimulationError.
  static StoreSettings FromSection(const SimValue* section);
};

class StoreSimulation final : public StoreSdk, public std::enable_shared_from_this<StoreSimulation> {
 public:
  explicit StoreSimulation(StoreSettings settings);

  // Calls received, one line each ("init ...", "purchase ...", "event ...",
  // "setUser ...", "startCompliance ...", ...). Secrets are not written.
  std::vector<std::string> Calls() const;
  std::optional<StoreCoreOptions> lastCore() const;
  std::vector<StoreModuleOptions> lastModules() const;
  bool signedIn() const;
  engine::LibraryThread& thread() { return thread_; }
  // The account as the SDK writes it.
  std::string AccountJson() const;

  void RegisterInitListener(std::shared_ptr<StoreInitListener> listener) override;
  void UnregisterInitListener(const std::shared_ptr<StoreInitListener>& listener) override;
  void Init(StoreCoreOptions core, std::vector<StoreModuleOptions> modules) override;
  void GetCurrentAccount(AccountDone done) override;
  void Login(std::vector<std::string> scopes, AccountDone done) override;
  void Logout() override;
  void RegisterComplianceCallback(ComplianceCallback callback) override;
  void StartCompliance(std::string userId) override;
  void ExitCompliance() override;
  void CheckPaymentLimit(int64_t amount, LimitDone done) override;
  void SubmitPayment(int64_t amount, SubmitDone done) override;
  void SetUserId(std::string userId) override;
  void ClearUser() override;
  void ReportPurchase(StorePurchase purchase) override;
  void ReportCustomEvent(std::string name, std::string properties) override;

 private:
  void Record(std::string line);
  std::optional<StoreAccount> Account() const;
  // Raises the call's planned exception, if any; its fault (or none).
  const StoreSettings::Fault& Enter(std::string_view call) const;
  // Posts `job` as many times as the fault answers, after its delay.
  void Later(const StoreSettings::Fault& fault, std::function<void(StoreSimulation&)> job, double extra = 0);

  const StoreSettings settings_;
  engine::LibraryThread thread_;
  mutable std::mutex simLock_;  // the fields below
  std::vector<std::string> calls_;
  std::vector<std::shared_ptr<StoreInitListener>> listeners_;
  ComplianceCallback compliance_;
  std::optional<StoreCoreOptions> core_;
  std::vector<StoreModuleOptions> modules_;
  bool signedIn_;
};

// Makes the simulation and installs it as the store SDK.
std::shared_ptr<StoreSimulation> InstallStoreSimulation(StoreSettings settings = {});

}  // namespace platform::java
