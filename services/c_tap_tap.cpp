/*
 * Turns script calls into store SDK calls and brings the answers back to the main thread. Init
 * reads the configuration, registers a listener and starts the SDK; the success answer registers
 * the compliance callback and then sets isInitialized_, which Login, Logout and the payment calls
 * consult. Login and payment answers pass through FirstAnswer and then Queue before the script's
 * callback runs. The main thread and the SDK's threads share initCallback_, guarded by initLock_,
 * and the atomic isInitialized_.
 */
#include "services/c_tap_tap.h"

#include "services/json_config.h"

#include <fmt/format.h>
#include <rapidjson/error/en.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/engine/log.h"
#include "services/android_korvane_utils.h"
#include "shell/loom.h"
#include "shell/resource_manager.h"

namespace Korvane::SDK {
namespace {

namespace java = platform::java;
using platform::engine::Log;

constexpr const char* kConfigPath = "json/sdk/TapTap.json";

std::mutex g_instanceLock;
std::shared_ptr<CTapTap> g_instance;

std::shared_ptr<java::StoreSdk> Sdk() { return java::StoreSdk::Current(); }

// Runs `action` on the main thread at the dispatcher's next drain. Called on
// the SDK's threads, so a refusal is logged here instead of escaping.
void Queue(const char* where, std::function<void()> action) {
  try {
    App::Loom::QueueOnMainThread(std::move(action));
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[CTapTap] {} 异常: {}", where, e.what()));
  }
}

// An SDK answer handler that takes the first answer only: a call answered
// twice must not answer the script twice.
template <class R, class F>
std::function<void(R)> FirstAnswer(F handler) {
  // On the heap because std::function may be copied: all copies share this one flag. The atomic
  // exchange lets exactly one caller see false, even when two threads answer at once.
  auto taken = std::make_shared<std::atomic<bool>>(false);
  return [taken, handler = std::move(handler)](R r) {
    if (!taken->exchange(true)) handler(std::move(r));
  };
}

// Parses a script's JSON argument as an object; the failure's message, or "".
std::string ParseObject(const std::optional<std::string>& args, rapidjson::Document& doc) {
  if (!args) return "no text";
  // The iterative parser keeps its state off the call stack, so deeply nested script text can't
  // overflow it. Callers may use doc as an object only when the returned message is empty.
  doc.Parse<rapidjson::kParseIterativeFlag>(args->data(), args->size());
  if (doc.HasParseError())
    return fmt::format("not JSON: {} (offset {})", rapidjson::GetParseError_En(doc.GetParseError()),
                       doc.GetErrorOffset());
  if (!doc.IsObject()) return "not a JSON object";
  return "";
}

// Charge report members; a member of another type reaches the caller.
std::string ChargeText(const rapidjson::Value& obj, const char* name) {
  return config::Text(obj, name, "ReportCharge");
}

}  // namespace

// The SDK's start-up listener; forwards to the service that made it.
class CTapTap::InitCallbackImpl final : public java::StoreInitListener {
 public:
  // Weak because the service owns this listener through initCallback_; a strong pointer back would
  // keep both alive. An answer that comes after the service is gone is dropped.
  explicit InitCallbackImpl(std::weak_ptr<CTapTap> owner) : owner_(std::move(owner)) {}
  void OnInitSuccess() override {
    if (auto o = owner_.lock()) o->OnSdkInitSuccess();
  }
  void OnInitFail(int32_t errorCode, std::optional<std::string> errorMsg) override {
    if (auto o = owner_.lock()) o->OnSdkInitFail(errorCode, errorMsg);
  }

 private:
  std::weak_ptr<CTapTap> owner_;
};

std::shared_ptr<CTapTap> CTapTap::Instance() {
  std::lock_guard<std::mutex> g(g_instanceLock);
  if (!g_instance) g_instance = std::make_shared<CTapTap>();
  return g_instance;
}

void CTapTap::ResetForTests() {
  // Declared before the guard, so it is destroyed after the lock is released and the old service's
  // destructor doesn't run under g_instanceLock.
  std::shared_ptr<CTapTap> old;
  std::lock_guard<std::mutex> g(g_instanceLock);
  old.swap(g_instance);
}

void CTapTap::SetOnLogout(FlagCallback) {}
void CTapTap::SetOnSwitchAccount(FlagCallback) {}

std::shared_ptr<const rapidjson::Document> CTapTap::LoadConfig(const std::string& path) {
  // Only a parsed document is kept. A missing asset leaves the cache empty, so the next Init looks
  // for the file again.
  if (cachedConfig_) return cachedConfig_;
  auto asset = App::ResourceManager::GetTextAsset(path);
  if (!asset) {
    Log::Error("[CTapTap] ResourceManager 加载失败: " + path);
    return nullptr;
  }
  // Not caught: the caller of Init sees it, and nothing is cached.
  cachedConfig_ = ParseConfig(asset->text(), path);
  return cachedConfig_;
}

std::shared_ptr<const rapidjson::Document> CTapTap::ParseConfig(std::string_view text, const std::string& path) {
  return config::ParseObject(text, path);
}

java::StoreCoreOptions CTapTap::CoreOptionsOf(const rapidjson::Value& config) {
  java::StoreCoreOptions core;
  core.clientId = config::Text(config, "clientId", kConfigPath);
  core.clientToken = config::Text(config, "clientToken", kConfigPath);
  core.enableLog = config::Flag(config, "enableLog", kConfigPath);
  return core;
}

void CTapTap::Init() {
  // Set only after the SDK's Init has returned, so a missing file or an empty clientId leaves the
  // way open for another attempt.
  if (initStarted_) {
    Log::Warning("[CTapTap] SDK 初始化已发起");
    return;
  }
  auto config = LoadConfig(kConfigPath);
  if (!config) {
    Log::Error("[CTapTap] 配置文件加载失败");
    return;
  }
  java::StoreCoreOptions core = CoreOptionsOf(*config);
  if (core.clientId.empty() || core.clientToken.empty()) {
    Log::Error("[CTapTap] clientId/clientToken 未配置（json/sdk/TapTap.json）");
    return;
  }
  java::StoreEventOptions events;
  auto channel = App::ChannelReader::GetChannel();
  // A package without a channel, or with an empty one, reports as "taptap".
  events.channel = channel && !channel->empty() ? *channel : "taptap";
  core.region = java::StoreRegion::China;
  core.screenOrientation = 0;
  // Copied because core is moved into the SDK call before the last log line needs the id. The
  // token is left out of the log.
  const std::string clientId = core.clientId;

  auto callback = std::make_shared<InitCallbackImpl>(weak_from_this());
  {
    // Stored before the SDK starts, because the answer may arrive on another thread before Init
    // returns. An answer that found the field empty would be taken as already given and ignored.
    std::lock_guard<std::mutex> g(initLock_);
    initCallback_ = callback;
  }
  auto sdk = Sdk();
  sdk->RegisterInitListener(callback);
  try {
    sdk->Init(std::move(core), {java::StoreComplianceOptions{}, std::move(events)});
  } catch (...) {
    // Not started: a later Init tries again with a fresh listener.
    {
      // Emptied before unregistering, so an answer that slips in between finds no listener and
      // does nothing.
      std::lock_guard<std::mutex> g(initLock_);
      initCallback_.reset();
    }
    sdk->UnregisterInitListener(callback);
    throw;
  }
  initStarted_ = true;
  Log::Info("[CTapTap] Brenvik Init 已发起, clientId=" + clientId);
}

void CTapTap::OnSdkInitSuccess() {
  try {
    std::shared_ptr<InitCallbackImpl> callback;
    {
      std::lock_guard<std::mutex> g(initLock_);
      // Taking the listener out under the lock claims the start-up answer: of several success or
      // failure answers, only the first finds it. The SDK calls below then run without the lock.
      callback.swap(initCallback_);
    }
    if (!callback) return;  // the start-up was answered already
    auto sdk = Sdk();
    sdk->UnregisterInitListener(callback);
    // Listening before the service says it is ready, so no code is lost.
    std::weak_ptr<CTapTap> weak = weak_from_this();
    // The SDK keeps this callback for later codes, so it holds the service weakly and doesn't
    // prolong its life.
    sdk->RegisterComplianceCallback([weak](int32_t code, std::optional<std::string> msg) {
      if (auto self = weak.lock()) self->OnComplianceCallback(code, msg);
    });
    // Set last: if the registration above throws, the service stays uninitialized and Login keeps
    // answering false.
    isInitialized_ = true;
    Log::Info("[CTapTap] Brenvik 初始化完成，SDK 就绪");
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[CTapTap] OnSdkInitSuccess 异常: {}", e.what()));
  }
}

void CTapTap::OnSdkInitFail(int32_t errorCode, const std::optional<std::string>& errorMsg) {
  try {
    std::shared_ptr<InitCallbackImpl> callback;
    {
      std::lock_guard<std::mutex> g(initLock_);
      // Claims the answer in the same way as the success path. isInitialized_ stays false, so
      // Login goes on answering false.
      callback.swap(initCallback_);
    }
    if (!callback) return;  // the start-up was answered already
    Sdk()->UnregisterInitListener(callback);
    Log::Error(fmt::format("[CTapTap] Brenvik 初始化失败: code={}, msg={}", errorCode, errorMsg.value_or("")));
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[CTapTap] OnSdkInitFail 异常: {}", e.what()));
  }
}

void CTapTap::Login(LoginCallback func) {
  if (!isInitialized_) {
    Log::Warning("[CTapTap] SDK 未初始化");
    // Answered directly, before Login returns; answers from the SDK path come later through the
    // dispatcher.
    if (func) func(false, "");
    return;
  }
  LoginAsync(std::move(func));
}

namespace {

void AnswerLogin(const CTapTap::LoginCallback& func, bool ok, std::string payload) {
  // The closure owns copies of the callback and the payload, since it runs after this function has
  // returned.
  Queue("Login", [func, ok, payload = std::move(payload)] {
    if (func) func(ok, payload);
  });
}

// The routine's failure: a cancellation or any other error, each answered false.
void LoginFailed(const CTapTap::LoginCallback& func, bool cancelled, const std::string& message) {
  if (cancelled)
    Log::Info("[CTapTap] 用户取消登录");
  else
    Log::Warning("[CTapTap] 登录失败: " + message);
  AnswerLogin(func, false, "");
}

template <class F>
void Guard(const CTapTap::LoginCallback& func, F&& step) {
  // Turns whatever a step throws into a false answer. Each SDK callback needs a Guard of its own:
  // it may run after the outer try block has been left, and an exception would then escape onto
  // the SDK's thread.
  try {
    step();
  } catch (const std::exception& e) {
    LoginFailed(func, false, e.what());
  } catch (...) {
    LoginFailed(func, false, "unknown error");
  }
}

}  // namespace

void CTapTap::LoginAsync(LoginCallback func) {
  using Result = java::StoreResult<std::optional<java::StoreAccount>>;
  // Held strongly by the callbacks, so the service lives until the login is answered, unlike the
  // weak hold of the compliance callback.
  auto self = shared_from_this();
  Guard(func, [&] {
    Sdk()->GetCurrentAccount(FirstAnswer<Result>([self, func](Result current) {
      Guard(func, [&] {
        if (current.kind != Result::Kind::Ok)
          return LoginFailed(func, current.kind == Result::Kind::Cancelled, current.error);
        // A player who is still logged in skips the login call. An account with an empty openId
        // counts as none and goes on to it.
        if (current.value && !current.value->openId.empty()) return self->LoginSucceeded(*current.value, func);
        Sdk()->Login({"basic_info"}, FirstAnswer<Result>([self, func](Result login) {
                       Guard(func, [&] {
                         if (login.kind != Result::Kind::Ok)
                           return LoginFailed(func, login.kind == Result::Kind::Cancelled, login.error);
                         if (!login.value || login.value->openId.empty()) return AnswerLogin(func, false, "");
                         self->LoginSucceeded(*login.value, func);
                       });
                     }));
      });
    }));
  });
}

void CTapTap::LoginSucceeded(const java::StoreAccount& account, const LoginCallback& func) {
  std::string payload = account.json;
  Log::Info("[CTapTap] 登录成功: openid=" + account.openId + ", name=" + account.name);
  auto sdk = Sdk();
  // Both calls come before the answer, so the script hears of success only once they have
  // returned. If one throws, the surrounding Guard answers false, and since the success answer is
  // queued last, the script doesn't get both.
  sdk->SetUserId(account.openId);
  sdk->StartCompliance(account.openId);
  AnswerLogin(func, true, std::move(payload));
}

void CTapTap::Logout() {
  // Login refuses until start-up has succeeded, so before that there is no login of this service
  // to end.
  if (!isInitialized_) return;
  auto sdk = Sdk();
  sdk->ExitCompliance();
  sdk->Logout();
  sdk->ClearUser();
}

void CTapTap::OnComplianceCallback(int32_t code, const std::optional<std::string>& msg) {
  try {
    // Code 500 ends here with a log line. Any other code, say 7, is logged as a warning and queued
    // for the script.
    if (code == 500) {
      Log::Info("[CTapTap] 合规认证通过（500），可正常游戏");
      return;
    }
    Log::Warning(fmt::format("[CTapTap] 合规受限或异常 code={}, msg={}", code, msg.value_or("")));
    std::weak_ptr<CTapTap> weak = weak_from_this();
    // Looked up again when the action runs: if the service has gone by then, the code is dropped.
    Queue("OnComplianceCallback", [weak, code] {
      auto self = weak.lock();
      if (!self) return;
      // Working on a copy lets the script replace onCompliance from inside its own callback
      // without destroying the one being run.
      auto cb = self->onCompliance;  // the one set at this moment
      if (cb) cb(code);
    });
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[CTapTap] OnComplianceCallback 异常: {}", e.what()));
  }
}

std::optional<int64_t> CTapTap::ParseAmount(const std::optional<std::string>& args) {
  rapidjson::Document doc;
  std::string failure = ParseObject(args, doc);
  if (failure.empty()) {
    auto it = doc.FindMember("amount");
    // An absent amount reads as 0, an unreadable one as none: {} gives 0, while {"amount":"5"},
    // {"amount":2.5} and {"amount":null} each log an error and give none.
    if (it == doc.MemberEnd()) return 0;
    if (it->value.IsInt64()) return it->value.GetInt64();
    failure = "\"amount\" is not a 64-bit integer";
  }
  Log::Error("[CTapTap] 金额参数解析失败: " + failure);
  return std::nullopt;
}

void CTapTap::CheckPaymentLimit(const std::optional<std::string>& args, FlagCallback func) {
  AskPayment(false, args, std::move(func));
}

void CTapTap::SubmitPayment(const std::optional<std::string>& args, FlagCallback func) {
  AskPayment(true, args, std::move(func));
}

void CTapTap::AskPayment(bool submit, const std::optional<std::string>& args, FlagCallback func) {
  auto amount = ParseAmount(args);
  // An argument that cannot be read is refused: it must not pass a limit.
  if (!amount) {
    if (func) func(false);
    return;
  }
  // Checked after the parse, so unreadable text is refused even before start-up. A readable amount
  // of zero or less, or any readable amount while the SDK isn't ready, is answered true at once
  // without asking the SDK: {} reads as 0 and passes.
  if (*amount <= 0 || !isInitialized_) {
    if (func) func(true);
    return;
  }
  // Captures by value, here and in the handlers below, because the SDK may answer after AskPayment
  // has returned. The where text is a literal and outlives them all.
  auto answer = [func](const char* where, bool ok) {
    Queue(where, [func, ok] {
      if (func) func(ok);
    });
  };
  const int64_t a = *amount;
  // An error the SDK sends, or one its call or answer raises: logged and answered false.
  auto failed = [answer](const char* where, std::string_view why) {
    Log::Error(fmt::format("[CTapTap] {} 异常: {}", where, why));
    answer(where, false);
  };
  if (!submit) {
    using Limit = java::StoreResult<std::optional<java::PaymentLimitResult>>;
    // This try covers only the call itself; the one inside the handler covers an answer that
    // arrives later on the SDK's thread.
    try {
      Sdk()->CheckPaymentLimit(
          a, FirstAnswer<Limit>([a, answer, failed](Limit r) {
            try {
              if (r.kind != decltype(r)::Kind::Ok) {
                return failed("CheckPaymentLimit", r.error);
              }
              // Only status 1 allows the payment. An Ok answer without a value counts as a refusal
              // and is logged with an empty status.
              bool canPay = r.value && r.value->status == 1;
              Log::Info(fmt::format("[CTapTap] CheckPaymentLimit: amount={}, status={}, canPay={}", a,
                                    r.value ? std::to_string(r.value->status) : "", canPay ? "True" : "False"));
              answer("CheckPaymentLimit", canPay);
            } catch (const std::exception& e) {
              failed("CheckPaymentLimit", e.what());
            }
          }));
    } catch (const std::exception& e) {
      failed("CheckPaymentLimit", e.what());
    }
    return;
  }
  using Submit = java::StoreResult<bool>;
  try {
    Sdk()->SubmitPayment(a, FirstAnswer<Submit>([a, answer, failed](Submit r) {
                           try {
                             if (r.kind != Submit::Kind::Ok) {
                               return failed("SubmitPayment", r.error);
                             }
                             Log::Info(fmt::format("[CTapTap] SubmitPayment 成功: amount={}", a));
                             answer("SubmitPayment", true);
                           } catch (const std::exception& e) {
                             failed("SubmitPayment", e.what());
                           }
                         }));
  } catch (const std::exception& e) {
    failed("SubmitPayment", e.what());
  }
}

void CTapTap::ReportCharge(const std::optional<std::string>& args) {
  rapidjson::Document doc;
  std::string failure = ParseObject(args, doc);
  if (!failure.empty()) {
    Log::Error("[CTapTap] ReportCharge 参数解析失败: " + failure);
    return;
  }
  java::StorePurchase p;
  p.orderId = ChargeText(doc, "orderid");
  p.productName = ChargeText(doc, "product");
  // Null counts as absent here, unlike in ParseAmount. A value such as "600" in quotes throws to
  // the caller, and nothing is reported.
  if (auto it = doc.FindMember("amount"); it != doc.MemberEnd() && !it->value.IsNull()) {
    if (!it->value.IsInt64()) throw std::runtime_error("ReportCharge: \"amount\" is not a 64-bit integer");
    p.amount = it->value.GetInt64();
  }
  p.currency = ChargeText(doc, "currency");
  if (p.currency.empty()) p.currency = "CNY";
  p.paymentMethod = ChargeText(doc, "payment");
  // Built before p is moved away, but logged only after the SDK call has returned, so a report
  // that throws leaves no such line.
  const std::string line = fmt::format("[CTapTap] ReportCharge: order={}, product={}, amount={}, payment={}", p.orderId,
                                       p.productName, p.amount, p.paymentMethod);
  Sdk()->ReportPurchase(std::move(p));
  Log::Info(line);
}

void CTapTap::ReportEvent(const std::optional<std::string>& name, const std::optional<std::string>& properties) {
  // Missing texts are sent as empty strings, and the properties go on unparsed; an exception from
  // the SDK reaches the script's call.
  Sdk()->ReportCustomEvent(name.value_or(""), properties.value_or(""));
}

}  // namespace Korvane::SDK
