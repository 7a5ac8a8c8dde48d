#pragma once
// What the store-platform service needs of the store's SDK, by module: core
// start-up, login, compliance (anti-addiction and payment limits) and
// events. Asynchronous operations answer once, on a thread of the SDK's
// choosing. Until a simulated (or real) SDK is installed, an inert one
// stands in: it accepts every call and never answers.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::java {

enum class StoreRegion { China, Global };

struct StoreCoreOptions {
  std::string clientId;
  std::string clientToken;
  StoreRegion region = StoreRegion::Global;
  int32_t screenOrientation = 1;
  bool enableLog = false;
};
struct StoreComplianceOptions {};
struct StoreEventOptions {
  std::string channel;
};
using StoreModuleOptions = std::variant<StoreComplianceOptions, StoreEventOptions>;

class StoreInitListener {
 public:
  virtual ~StoreInitListener() = default;
  virtual void OnInitSuccess() = 0;
  virtual void OnInitFail(int32_t errorCode, std::optional<std::string> errorMsg) = 0;
};

struct StoreAccount {
  std::string openId;
  std::string name;
  std::string json;  // the account as the SDK writes it
};

// The end of an asynchronous call: a value, the player's cancellation or a
// failure with its message.
template <class T>
struct StoreResult {
  enum class Kind { Ok, Cancelled, Failed };
  Kind kind = Kind::Ok;
  T value{};
  std::string error;

  static StoreResult Ok(T v) { return {Kind::Ok, std::move(v), {}}; }
  static StoreResult Cancelled() { return {Kind::Cancelled, {}, "the login was cancelled"}; }
  static StoreResult Failed(std::string message) { return {Kind::Failed, {}, std::move(message)}; }
};

struct PaymentLimitResult {
  int32_t status = 0;
  std::string title;
  std::string description;
};

struct StorePurchase {
  std::string orderId;
  std::string productName;
  int64_t amount = 0;
  std::string currency;
  std::string paymentMethod;
  std::map<std::string, std::string> properties;
};

class StoreSdk {
 public:
  using AccountDone = std::function<void(StoreResult<std::optional<StoreAccount>>)>;
  using ComplianceCallback = std::function<void(int32_t code, std::optional<std::string> msg)>;
  using LimitDone = std::function<void(StoreResult<std::optional<PaymentLimitResult>>)>;
  using SubmitDone = std::function<void(StoreResult<bool>)>;

  virtual ~StoreSdk() = default;

  // Core.
  virtual void RegisterInitListener(std::shared_ptr<StoreInitListener> listener) = 0;
  virtual void UnregisterInitListener(const std::shared_ptr<StoreInitListener>& listener) = 0;
  virtual void Init(StoreCoreOptions core, std::vector<StoreModuleOptions> modules) = 0;
  // Login.
  virtual void GetCurrentAccount(AccountDone done) = 0;
  virtual void Login(std::vector<std::string> scopes, AccountDone done) = 0;
  virtual void Logout() = 0;
  // Compliance.
  virtual void RegisterComplianceCallback(ComplianceCallback callback) = 0;
  virtual void StartCompliance(std::string userId) = 0;
  virtual void ExitCompliance() = 0;
  virtual void CheckPaymentLimit(int64_t amount, LimitDone done) = 0;
  virtual void SubmitPayment(int64_t amount, SubmitDone done) = 0;
  // Events.
  virtual void SetUserId(std::string userId) = 0;
  virtual void ClearUser() = 0;
  virtual void ReportPurchase(StorePurchase purchase) = 0;
  virtual void ReportCustomEvent(std::string name, std::string properties) = 0;

  // The SDK the services reach; any thread.
  static std::shared_ptr<StoreSdk> Current();
  // None puts the inert one back.
  static void Install(std::shared_ptr<StoreSdk> sdk);
};

}  // namespace platform::java
