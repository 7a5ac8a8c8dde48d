#include "platform/java/store_sim.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "platform/java/java_exception.h"
#include "platform/java/sim_section.h"

namespace platform::java {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void Str(Writer& w, const std::string& s) { w.String(s.data(), rapidjson::SizeType(s.size())); }

// A flat object of texts, numbers, flags and nulls, as compact JSON.
std::string FlatObject(const SimValue& v, const std::string& what) {
  rapidjson::StringBuffer b;
  Writer w(b);
  w.StartObject();
  for (const auto& [k, m] : v.AsObject(what)) {
    w.Key(k.data(), rapidjson::SizeType(k.size()));
    switch (m.kind()) {
      case SimValue::Kind::String:
        Str(w, m.AsString(what));
        break;
      case SimValue::Kind::Bool:
        w.Bool(m.AsBool(what));
        break;
      case SimValue::Kind::Int:
        w.Int64(m.AsInt(what));
        break;
      case SimValue::Kind::Double:
        w.Double(m.AsNumber(what));
        break;
      case SimValue::Kind::Null:
        w.Null();
        break;
      default:
        m.Fail(what + "." + k + " must be a text, a number, a flag or null");
    }
  }
  w.EndObject();
  return b.GetString();
}

}  // namespace

StoreSettings StoreSettings::FromSection(const SimValue* section) {
  StoreSettings s;
  if (!section) return s;
  SectionReader r(
      *section, "store",
      {"delay", "init", "initCode", "initMessage", "signedIn", "login", "loginError", "account", "compliance",
       "paymentLimit", "paymentStatus", "paymentError", "submitPayment", "submitError", "faults"});
  s.delay = r.Seconds("delay", 0);
  s.init = r.Choice("init", {"success", "fail"}, "success") == "fail" ? Init::Fail : Init::Success;
  s.initCode = r.Int("initCode", s.initCode);
  s.initMessage = r.TextOrNull("initMessage", s.initMessage);
  s.signedIn = r.Flag("signedIn", false);
  auto login = r.Choice("login", {"success", "cancel", "error", "none"}, "success");
  s.login = login == "cancel"  ? Login::Cancel
            : login == "error" ? Login::Error
            : login == "none"  ? Login::None
                               : Login::Success;
  s.loginError = r.Text("loginError", s.loginError);
  if (const auto* a = r.Find("account")) {
    SectionReader ar(*a, "store.account", {"openid", "unionid", "name", "avatar", "email", "access_token"});
    s.account.openid = ar.Text("openid", s.account.openid);
    s.account.unionid = ar.Text("unionid", s.account.unionid);
    s.account.name = ar.Text("name", s.account.name);
    s.account.avatar = ar.Text("avatar", s.account.avatar);
    s.account.email = ar.Text("email", s.account.email);
    if (const auto* t = ar.Find("access_token")) s.account.accessToken = FlatObject(*t, ar.Name("access_token"));
  }
  if (const auto* list = r.Find("compliance")) {
    const auto& items = list->AsArray(r.Name("compliance"));
    s.compliance.clear();
    for (size_t i = 0; i < items.size(); ++i) {
      SectionReader cr(items[i], "store.compliance[" + std::to_string(i) + "]", {"code", "message", "delay"});
      if (!cr.Has("code")) cr.Fail("code", "is missing");
      s.compliance.push_back({cr.Int("code", 0), cr.TextOrNull("message", std::nullopt), cr.Seconds("delay", 0)});
    }
  }
  auto limit = r.Choice("paymentLimit", {"result", "none", "error"}, "result");
  s.paymentLimit = limit == "none" ? Limit::None : limit == "error" ? Limit::Error : Limit::Result;
  s.paymentStatus = r.Int("paymentStatus", s.paymentStatus);
  s.paymentError = r.Text("paymentError", s.paymentError);
  s.submitPayment =
      r.Choice("submitPayment", {"success", "error"}, "success") == "error" ? Submit::Error : Submit::Success;
  s.submitError = r.Text("submitError", s.submitError);
  if (const auto* faults = r.Find("faults")) {
    for (const auto& [call, v] : faults->AsObject(r.Name("faults"))) {
      const std::string where = "store.faults." + call;
      const auto& calls = FaultCalls();
      if (std::find(calls.begin(), calls.end(), call) == calls.end()) {
        std::string names;
        for (auto& c : calls) names += (names.empty() ? "\"" : ", \"") + c + "\"";
        v.Fail(where + " names no answering call of the store SDK; they are " + names);
      }
      SectionReader fr(v, where, {"throw", "answer", "delay"});
      Fault f;
      if (fr.Has("throw")) f.throws = fr.Text("throw", "");
      auto answer = fr.Choice("answer", {"once", "twice", "never"}, "once");
      f.answers = answer == "never" ? 0 : answer == "twice" ? 2 : 1;
      if (fr.Has("delay")) f.delay = fr.Seconds("delay", 0);
      s.faults.emplace(call, std::move(f));
    }
  }
  return s;
}

const std::vector<std::string>& StoreSettings::FaultCalls() {
  static const std::vector<std::string> calls = {"init",       "currentAccount", "login",
                                                 "compliance", "paymentLimit",   "submitPayment"};
  return calls;
}

StoreSimulation::StoreSimulation(StoreSettings settings)
    : settings_(std::move(settings)), thread_("store SDK"), signedIn_(settings_.signedIn) {}

std::shared_ptr<StoreSimulation> InstallStoreSimulation(StoreSettings settings) {
  auto sim = std::make_shared<StoreSimulation>(std::move(settings));
  StoreSdk::Install(sim);
  return sim;
}

void StoreSimulation::Record(std::string line) {
  std::lock_guard<std::mutex> g(simLock_);
  calls_.push_back(std::move(line));
}

std::vector<std::string> StoreSimulation::Calls() const {
  std::lock_guard<std::mutex> g(simLock_);
  return calls_;
}

std::optional<StoreCoreOptions> StoreSimulation::lastCore() const {
  std::lock_guard<std::mutex> g(simLock_);
  return core_;
}

std::vector<StoreModuleOptions> StoreSimulation::lastModules() const {
  std::lock_guard<std::mutex> g(simLock_);
  return modules_;
}

bool StoreSimulation::signedIn() const {
  std::lock_guard<std::mutex> g(simLock_);
  return signedIn_;
}

std::string StoreSimulation::AccountJson() const {
  const auto& a = settings_.account;
  rapidjson::StringBuffer b;
  Writer w(b);
  w.StartObject();
  w.Key("access_token");
  w.RawValue(a.accessToken.data(), a.accessToken.size(), rapidjson::kObjectType);
  w.Key("openid");
  Str(w, a.openid);
  w.Key("unionid");
  Str(w, a.unionid);
  w.Key("name");
  Str(w, a.name);
  w.Key("avatar");
  Str(w, a.avatar);
  w.Key("email");
  Str(w, a.email);
  w.EndObject();
  return b.GetString();
}

std::optional<StoreAccount> StoreSimulation::Account() const {
  return StoreAccount{settings_.account.openid, settings_.account.name, AccountJson()};
}

const StoreSettings::Fault& StoreSimulation::Enter(std::string_view call) const {
  static const StoreSettings::Fault kNone;
  auto it = settings_.faults.find(call);
  const StoreSettings::Fault& f = it == settings_.faults.end() ? kNone : it->second;
  if (f.throws) throw JavaException(*f.throws);
  return f;
}

// The job holds the simulation, not the thread, so the thread never owns itself.
void StoreSimulation::Later(const StoreSettings::Fault& fault, std::function<void(StoreSimulation&)> job,
                            double extra) {
  std::weak_ptr<StoreSimulation> weak = weak_from_this();
  for (int i = 0; i < fault.answers; ++i)
    thread_.Post(fault.delay.value_or(settings_.delay) + extra, [weak, job] {
      if (auto self = weak.lock()) job(*self);
    });
}

void StoreSimulation::RegisterInitListener(std::shared_ptr<StoreInitListener> listener) {
  if (!listener) return;
  std::lock_guard<std::mutex> g(simLock_);
  listeners_.push_back(std::move(listener));
}

void StoreSimulation::UnregisterInitListener(const std::shared_ptr<StoreInitListener>& listener) {
  std::shared_ptr<StoreInitListener> gone;
  std::lock_guard<std::mutex> g(simLock_);
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  gone = *it;
  listeners_.erase(it);
}

void StoreSimulation::Init(StoreCoreOptions core, std::vector<StoreModuleOptions> modules) {
  std::string line = "init clientId=" + core.clientId +
                     " region=" + (core.region == StoreRegion::China ? "China" : "Global") +
                     " orientation=" + std::to_string(core.screenOrientation) +
                     " log=" + (core.enableLog ? "true" : "false") + " modules=";
  for (size_t i = 0; i < modules.size(); ++i) {
    if (i) line += ",";
    if (const auto* e = std::get_if<StoreEventOptions>(&modules[i]))
      line += "event(" + e->channel + ")";
    else
      line += "compliance";
  }
  Record(std::move(line));
  const auto& fault = Enter("init");
  {
    std::lock_guard<std::mutex> g(simLock_);
    core_ = std::move(core);
    modules_ = std::move(modules);
  }
  Later(fault, [](StoreSimulation& s) {
    std::vector<std::shared_ptr<StoreInitListener>> listeners;
    {
      std::lock_guard<std::mutex> g(s.simLock_);
      listeners = s.listeners_;
    }
    for (auto& l : listeners) {
      if (s.settings_.init == StoreSettings::Init::Success)
        l->OnInitSuccess();
      else
        l->OnInitFail(s.settings_.initCode, s.settings_.initMessage);
    }
  });
}

void StoreSimulation::GetCurrentAccount(AccountDone done) {
  Record("currentAccount");
  Later(Enter("currentAccount"), [done = std::move(done)](StoreSimulation& s) {
    done(StoreResult<std::optional<StoreAccount>>::Ok(s.signedIn() ? s.Account() : std::nullopt));
  });
}

void StoreSimulation::Login(std::vector<std::string> scopes, AccountDone done) {
  std::string line = "login";
  for (auto& sc : scopes) line += " " + sc;
  Record(std::move(line));
  Later(Enter("login"), [done = std::move(done)](StoreSimulation& s) {
    using R = StoreResult<std::optional<StoreAccount>>;
    switch (s.settings_.login) {
      case StoreSettings::Login::Success: {
        {
          std::lock_guard<std::mutex> g(s.simLock_);
          s.signedIn_ = true;
        }
        done(R::Ok(s.Account()));
        break;
      }
      case StoreSettings::Login::Cancel:
        done(R::Cancelled());
        break;
      case StoreSettings::Login::Error:
        done(R::Failed(s.settings_.loginError));
        break;
      case StoreSettings::Login::None:
        done(R::Ok(std::nullopt));
        break;
    }
  });
}

void StoreSimulation::Logout() {
  {
    std::lock_guard<std::mutex> g(simLock_);
    signedIn_ = false;
  }
  Record("logout");
}

void StoreSimulation::RegisterComplianceCallback(ComplianceCallback callback) {
  ComplianceCallback old;
  std::lock_guard<std::mutex> g(simLock_);
  old.swap(compliance_);
  compliance_ = std::move(callback);
}

void StoreSimulation::StartCompliance(std::string userId) {
  Record("startCompliance " + userId);
  const auto& fault = Enter("compliance");
  for (const auto& c : settings_.compliance) {
    Later(
        fault,
        [c](StoreSimulation& s) {
          ComplianceCallback cb;
          {
            std::lock_guard<std::mutex> g(s.simLock_);
            cb = s.compliance_;
          }
          // Codes that come before anyone listens are lost, as on a device.
          if (cb) cb(c.code, c.message);
        },
        c.delay);
  }
}

void StoreSimulation::ExitCompliance() { Record("exitCompliance"); }

void StoreSimulation::CheckPaymentLimit(int64_t amount, LimitDone done) {
  Record("checkPaymentLimit " + std::to_string(amount));
  Later(Enter("paymentLimit"), [done = std::move(done)](StoreSimulation& s) {
    using R = StoreResult<std::optional<PaymentLimitResult>>;
    switch (s.settings_.paymentLimit) {
      case StoreSettings::Limit::Result:
        done(R::Ok(PaymentLimitResult{s.settings_.paymentStatus, "payment limit", ""}));
        break;
      case StoreSettings::Limit::None:
        done(R::Ok(std::nullopt));
        break;
      case StoreSettings::Limit::Error:
        done(R::Failed(s.settings_.paymentError));
        break;
    }
  });
}

void StoreSimulation::SubmitPayment(int64_t amount, SubmitDone done) {
  Record("submitPayment " + std::to_string(amount));
  Later(Enter("submitPayment"), [done = std::move(done)](StoreSimulation& s) {
    if (s.settings_.submitPayment == StoreSettings::Submit::Success)
      done(StoreResult<bool>::Ok(true));
    else
      done(StoreResult<bool>::Failed(s.settings_.submitError));
  });
}

void StoreSimulation::SetUserId(std::string userId) { Record("setUser " + userId); }
void StoreSimulation::ClearUser() { Record("clearUser"); }

void StoreSimulation::ReportPurchase(StorePurchase p) {
  std::string props;
  for (auto& [k, v] : p.properties) props += (props.empty() ? "" : ",") + k + "=" + v;
  Record("purchase order=" + p.orderId + " product=" + p.productName + " amount=" + std::to_string(p.amount) +
         " currency=" + p.currency + " payment=" + p.paymentMethod + " properties={" + props + "}");
}

void StoreSimulation::ReportCustomEvent(std::string name, std::string properties) {
  Record("event " + name + " " + properties);
}

}  // namespace platform::java
