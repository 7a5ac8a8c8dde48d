#pragma once
// The one door to the store platform's SDK: starts it once from
// "json/sdk/TapTap.json", logs the player in and out, passes compliance
// codes to the scripts on the main thread, checks payment limits, submits
// payments and reports charges and events. Scripts call it on the main
// thread; the SDK answers on its own threads, and every answer meant for a
// script is handed to the main-thread dispatcher. Nothing the SDK answers
// escapes onto the SDK's thread: each failure is caught and logged there.
#include <rapidjson/document.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/java/store_sdk.h"
#include "platform/lua/delegate.h"

namespace Korvane::SDK {

class CTapTap : public std::enable_shared_from_this<CTapTap> {
 public:
  using LoginCallback = platform::lua::Delegate<void(bool ok, std::string payload)>;
  using FlagCallback = platform::lua::Delegate<void(bool ok)>;
  using ComplianceCallback = platform::lua::Delegate<void(int32_t code)>;

  // Made on first read, never replaced.
  static std::shared_ptr<CTapTap> Instance();
  // A fresh service for the next Instance (tests).
  static void ResetForTests();

  void Init();
  void Login(LoginCallback func);
  void Logout();
  void SetOnCompliance(ComplianceCallback callback) { onCompliance = std::move(callback); }
  // Accepted and dropped: nothing ever reports a logout or a switch.
  static void SetOnLogout(FlagCallback callback);
  static void SetOnSwitchAccount(FlagCallback callback);

  void CheckPaymentLimit(const std::optional<std::string>& args, FlagCallback func);
  void SubmitPayment(const std::optional<std::string>& args, FlagCallback func);
  void ReportCharge(const std::optional<std::string>& args);
  void ReportEvent(const std::optional<std::string>& name, const std::optional<std::string>& properties);

  bool isInitialized() const { return isInitialized_.load(); }

  // Receives compliance codes other than 500; main thread.
  ComplianceCallback onCompliance;

  class InitCallbackImpl;

  // The store's configuration file as text: not JSON, or JSON but not an
  // object, throws std::runtime_error naming `path`.
  static std::shared_ptr<const rapidjson::Document> ParseConfig(std::string_view text, const std::string& path);
  // The start-up settings of a parsed configuration (an object); a member of the wrong
  // type throws std::runtime_error, an absent one is empty.
  static platform::java::StoreCoreOptions CoreOptionsOf(const rapidjson::Value& config);

 private:
  std::shared_ptr<const rapidjson::Document> LoadConfig(const std::string& path);
  void LoginAsync(LoginCallback func);
  void LoginSucceeded(const platform::java::StoreAccount& account, const LoginCallback& func);
  void OnSdkInitSuccess();
  void OnSdkInitFail(int32_t errorCode, const std::optional<std::string>& errorMsg);
  void OnComplianceCallback(int32_t code, const std::optional<std::string>& msg);
  // The amount of a payment argument; none (after the error line) when the
  // argument cannot be read.
  static std::optional<int64_t> ParseAmount(const std::optional<std::string>& args);
  void AskPayment(bool submit, const std::optional<std::string>& args, FlagCallback func);

  std::atomic<bool> isInitialized_{false};
  bool initStarted_ = false;  // main thread
  std::mutex initLock_;       // initCallback_
  std::shared_ptr<InitCallbackImpl> initCallback_;
  std::shared_ptr<const rapidjson::Document> cachedConfig_;  // main thread
};

}  // namespace Korvane::SDK
