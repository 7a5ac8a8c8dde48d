#include "platform/java/ad_library.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <string_view>

#include "platform/engine/error.h"
#include "platform/engine/sync_context.h"
#include "platform/java/interop.h"
#include "platform/java/json_object.h"

namespace platform::java {
namespace {

// Handle ids are unique for the process, whichever library object made them.
std::atomic<uint64_t> g_next_ad{1};

// Java signatures: S String, Z boolean, I int, J org.json.JSONObject,
// L the load listener. References may be null.
struct Signature {
  const char* method;
  const char* types;
};
constexpr Signature kSignatures[] = {
    {"initializeAsyncWithTimeouts", "SSSZSSSSZIIIIIL"},
    {"getSdkVersion", ""},
    {"loadRewardVideoAd", "JL"},
    {"loadInterstitialAd", "JL"},
    {"loadBannerAd", "JL"},
    {"loadSplashAd", "JL"},
    {"showAd", "SJ"},
    {"destroyAd", "S"},
    {"isAdValid", "S"},
};

std::string TypeName(char t) {
  switch (t) {
    case 'S':
      return "String";
    case 'Z':
      return "boolean";
    case 'I':
      return "int";
    case 'J':
      return kJsonObjectClass;
    default:
      return kAdLoadListener;
  }
}

std::string ArgName(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::String:
      return "String";
    case Value::Kind::Object:
      return v.AsObject().className();
    case Value::Kind::Proxy:
      return v.AsProxy()->javaInterface();
    default:
      return std::string(KindName(v.kind()));
  }
}

bool Fits(char t, const Value& v) {
  switch (t) {
    case 'S':
      return v.IsNone() || v.kind() == Value::Kind::String;
    case 'Z':
      return v.kind() == Value::Kind::Bool;
    case 'I':
      return v.kind() == Value::Kind::Int;
    case 'J':
      return v.IsNone() || (v.kind() == Value::Kind::Object && v.AsObject().className() == kJsonObjectClass);
    default:
      return v.IsNone() || (v.kind() == Value::Kind::Proxy && v.AsProxy()->javaInterface() == kAdLoadListener);
  }
}

// Raises NoSuchMethodError naming the method, its signature and what came.
void CheckSignature(const std::string& method, const Args& args) {
  for (auto& s : kSignatures) {
    if (method != s.method) continue;
    std::string_view types = s.types;
    bool ok = args.size() == types.size();
    for (size_t i = 0; ok && i < args.size(); ++i) ok = Fits(types[i], args[i]);
    if (ok) return;
    std::string want, got;
    for (size_t i = 0; i < types.size(); ++i) want += (i ? ", " : "") + TypeName(types[i]);
    for (size_t i = 0; i < args.size(); ++i) got += (i ? ", " : "") + ArgName(args[i]);
    throw JavaException("java.lang.NoSuchMethodError: " + std::string(kAdLibraryClass) + "." + method + "(" + want +
                        ") cannot take (" + got + ")");
  }
  throw JavaException("java.lang.NoSuchMethodError: no static method " + std::string(kAdLibraryClass) + "." + method +
                      " taking " + std::to_string(args.size()) + " argument(s)");
}

std::string RequestText(const Value& v) {
  if (v.IsNone()) return "null";
  auto json = std::dynamic_pointer_cast<JsonObject>(v.AsObject().instance());
  return json ? json->ToJson() : "{}";
}

std::string EventText(const std::string& id, const std::string& type, const AdEventPlan& e) {
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  w.StartObject();
  w.Key("handle");
  w.String(id.c_str(), rapidjson::SizeType(id.size()));
  w.Key("eventName");
  w.String(e.event.c_str(), rapidjson::SizeType(e.event.size()));
  w.Key("adType");
  w.String(type.c_str(), rapidjson::SizeType(type.size()));
  if (e.event == "reward") {
    w.Key("data");
    w.StartObject();
    w.Key("rewardVerify");
    w.Bool(e.rewardVerify);
    w.Key("rewardAmount");
    w.Int(e.rewardAmount);
    w.Key("rewardName");
    w.String(e.rewardName.c_str(), rapidjson::SizeType(e.rewardName.size()));
    w.Key("code");
    w.Int(e.code);
    w.Key("message");
    w.String(e.message.c_str(), rapidjson::SizeType(e.message.size()));
    w.EndObject();
  }
  w.EndObject();
  return std::string(buf.GetString(), buf.GetSize());
}

template <class Plan>
Plan Take(std::deque<Plan>& tests, std::deque<Plan>& file, const Plan& every) {
  for (auto* q : {&tests, &file})
    if (!q->empty()) {
      Plan p = std::move(q->front());
      q->pop_front();
      return p;
    }
  return every;
}

// --- the section "ads" ---

std::optional<std::string> OptText(const SimValue& v, std::string_view what) {
  if (v.IsNull()) return std::nullopt;
  return v.AsString(what);
}

AdAnswer ReadAnswer(const SimValue& v, const std::string& what, bool* never) {
  AdAnswer a;
  if (auto* x = v.Find("answer")) {
    const std::string& kind = x->AsString(what + ".answer");
    if (kind == "error")
      a.success = false;
    else if (kind == "never" && never)
      *never = true;
    else if (kind != "success")
      x->Fail(what + ".answer must be \"success\", \"error\"" + (never ? ", or \"never\"" : ""));
  }
  if (auto* x = v.Find("code")) a.code = OptText(*x, what + ".code");
  if (auto* x = v.Find("message")) a.message = OptText(*x, what + ".message");
  if (auto* x = v.Find("delay")) a.delay = x->AsSeconds(what + ".delay");
  if (auto* x = v.Find("inside")) a.inside = x->AsBool(what + ".inside");
  return a;
}

AdCallPlan ReadCallPlan(const SimValue& v, const std::string& what, bool load) {
  if (load)
    v.CheckKeys(what, {"answer", "code", "message", "delay", "inside", "then", "throw", "handle"});
  else
    v.CheckKeys(what, {"answer", "code", "message", "delay", "inside", "then", "throw"});
  AdCallPlan p;
  bool never = false;
  AdAnswer first = ReadAnswer(v, what, &never);
  p.answers.clear();
  if (!never) p.answers.push_back(first);
  if (auto* then = v.Find("then")) {
    then->CheckKeys(what + ".then", {"answer", "code", "message", "delay", "inside"});
    if (never) then->Fail(what + ".then needs a first answer");
    p.answers.push_back(ReadAnswer(*then, what + ".then", nullptr));
  }
  if (auto* x = v.Find("throw")) p.throws = x->AsString(what + ".throw");
  if (auto* x = v.Find("handle")) p.handleId = OptText(*x, what + ".handle");
  return p;
}

AdShowPlan ReadShowPlan(const SimValue& v, const std::string& what) {
  v.CheckKeys(what, {"accept", "events", "throw"});
  AdShowPlan p;
  if (auto* x = v.Find("accept")) p.accept = x->AsBool(what + ".accept");
  if (auto* x = v.Find("throw")) p.throws = x->AsString(what + ".throw");
  if (auto* x = v.Find("events")) {
    p.events.clear();
    auto& list = x->AsArray(what + ".events");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string w = what + ".events[" + std::to_string(i) + "]";
      auto& e = list[i];
      e.CheckKeys(w, {"event", "delay", "verified", "amount", "name", "code", "message"});
      AdEventPlan ev;
      auto* name = e.Find("event");
      if (!name) e.Fail(w + " needs an \"event\"");
      ev.event = name->AsString(w + ".event");
      if (auto* y = e.Find("delay")) ev.delay = y->AsSeconds(w + ".delay");
      if (auto* y = e.Find("verified")) ev.rewardVerify = y->AsBool(w + ".verified");
      if (auto* y = e.Find("amount")) ev.rewardAmount = y->AsInt32(w + ".amount");
      if (auto* y = e.Find("name")) ev.rewardName = y->AsString(w + ".name");
      if (auto* y = e.Find("code")) ev.code = y->AsInt32(w + ".code");
      if (auto* y = e.Find("message")) ev.message = y->AsString(w + ".message");
      p.events.push_back(std::move(ev));
    }
  }
  return p;
}

// An object is the plan of every call; a list, the plans of the first calls.
template <class Plan, class Read>
void ReadPlans(const SimValue* v, const std::string& what, std::deque<Plan>& calls, Plan& every, Read read) {
  if (!v) return;
  if (v->IsArray()) {
    auto& list = v->AsArray(what);
    for (size_t i = 0; i < list.size(); ++i) calls.push_back(read(list[i], what + "[" + std::to_string(i) + "]"));
  } else {
    if (!v->IsObject()) v->Fail(what + " must be an object or a list of objects");
    every = read(*v, what);
  }
}

}  // namespace

std::vector<AdEventPlan> AdShowPlan::DefaultEvents() {
  std::vector<AdEventPlan> events(3);
  events[0].event = "show";
  events[1].event = "reward";
  events[1].delay = 1;
  events[2].event = "close";
  events[2].delay = 1;
  return events;
}

AdLibrarySettings AdLibrarySettings::FromSection(const SimValue* section) {
  AdLibrarySettings s;
  if (!section) return s;
  section->CheckKeys("ads", {"version", "init", "load", "show"});
  if (auto* v = section->Find("version")) s.version = OptText(*v, "ads.version");
  ReadPlans(section->Find("init"), "ads.init", s.initCalls, s.everyInit,
            [](const SimValue& v, const std::string& w) { return ReadCallPlan(v, w, false); });
  ReadPlans(section->Find("load"), "ads.load", s.loadCalls, s.everyLoad,
            [](const SimValue& v, const std::string& w) { return ReadCallPlan(v, w, true); });
  ReadPlans(section->Find("show"), "ads.show", s.showCalls, s.everyShow, ReadShowPlan);
  return s;
}

AdLibrary::AdLibrary(AdLibrarySettings settings) : settings_(std::move(settings)), thread_("ads") {}

AdLibrary::~AdLibrary() = default;

Value AdLibrary::CallStatic(const std::string& method, const Args& args) {
  CheckSignature(method, args);
  if (settings_.recordCalls) {
    std::lock_guard<std::mutex> g(tableLock);
    calls_.push_back({method, args});
  }
  if (method == "initializeAsyncWithTimeouts") return Initialize(args);
  if (method == "getSdkVersion") {
    std::lock_guard<std::mutex> g(tableLock);
    return Value(settings_.version);
  }
  if (method == "loadRewardVideoAd") return Load("rewardVideo", args);
  if (method == "loadInterstitialAd") return Load("interstitial", args);
  if (method == "loadBannerAd") return Load("banner", args);
  if (method == "loadSplashAd") return Load("splash", args);
  if (method == "showAd") return Show(args);
  if (method == "destroyAd") return Destroy(args);
  return IsValid(args);
}

Value AdLibrary::Initialize(const Args& args) {
  AdCallPlan plan;
  {
    std::lock_guard<std::mutex> g(tableLock);
    plan = Take(nextInit_, settings_.initCalls, settings_.everyInit);
  }
  if (plan.throws) throw JavaException(*plan.throws);
  auto listener = args[14].IsNone() ? nullptr : args[14].AsProxy();
  for (auto& a : plan.answers) Answer(listener, a, {});
  return {};
}

Value AdLibrary::Load(const std::string& type, const Args& args) {
  AdCallPlan plan;
  std::string id;
  {
    std::lock_guard<std::mutex> g(tableLock);
    plan = Take(nextLoad_, settings_.loadCalls, settings_.everyLoad);
  }
  if (plan.throws) throw JavaException(*plan.throws);
  std::optional<std::string> returned =
      plan.handleId ? *plan.handleId : std::optional<std::string>("ad-" + std::to_string(g_next_ad.fetch_add(1)));
  // An ad without an id cannot be reached later; it is not kept.
  if (returned && !returned->empty()) {
    id = *returned;
    std::string request = RequestText(args[0]);
    std::lock_guard<std::mutex> g(tableLock);
    ads_[id] = Ad{id, type, std::move(request), AdState::Loading};
  }
  auto listener = args[1].IsNone() ? nullptr : args[1].AsProxy();
  for (auto& a : plan.answers) Answer(listener, a, id);
  return Value(returned);
}

void AdLibrary::Answer(const std::shared_ptr<JavaProxy>& listener, const AdAnswer& a, const std::string& adId) {
  if (a.inside) {
    Deliver(listener, a, adId);
    return;
  }
  // The library object stays alive while its thread runs (the thread is its
  // member), so `this` is safe here.
  thread_.Post(a.delay, [this, listener, a, adId] { Deliver(listener, a, adId); });
}

void AdLibrary::Deliver(const std::shared_ptr<JavaProxy>& listener, const AdAnswer& a, const std::string& adId) {
  if (!adId.empty()) {
    std::lock_guard<std::mutex> g(tableLock);
    auto it = ads_.find(adId);
    // A failed load leaves nothing behind: no one can show or destroy it.
    if (it != ads_.end() && it->second.state == AdState::Loading) {
      if (a.success)
        it->second.state = AdState::Loaded;
      else
        ads_.erase(it);
    }
  }
  if (!listener) return;
  if (a.success)
    listener->Invoke("onSuccess", {});
  else
    listener->Invoke("onError", {Value(a.code), Value(a.message)});
}

Value AdLibrary::Show(const Args& args) {
  auto id = args[0].AsOptString();
  AdShowPlan plan;
  bool accepted = false;
  std::string type;
  {
    std::lock_guard<std::mutex> g(tableLock);
    plan = Take(nextShow_, settings_.showCalls, settings_.everyShow);
    if (!plan.throws) {
      auto it = id ? ads_.find(*id) : ads_.end();
      bool showable = it != ads_.end() && it->second.state == AdState::Loaded;
      accepted = plan.accept.value_or(showable);
      if (accepted && it != ads_.end()) {
        it->second.state = AdState::Shown;
        type = it->second.type;
      }
    }
  }
  if (plan.throws) throw JavaException(*plan.throws);
  if (accepted && id)
    for (auto& e : plan.events) {
      std::string text = EventText(*id, type, e);
      thread_.Post(e.delay, [this, adId = *id, text = std::move(text)]() mutable {
        bool held;
        {
          std::lock_guard<std::mutex> g(tableLock);
          held = ads_.count(adId) > 0;
        }
        // A destroyed ad sends nothing more. The text was made at the show;
        // sending it costs nothing more.
        if (held) engine::EngineMessages::Send(kAdEventReceiver, kAdEventMethod, std::move(text));
      });
    }
  return accepted;
}

Value AdLibrary::Destroy(const Args& args) {
  auto id = args[0].AsOptString();
  std::lock_guard<std::mutex> g(tableLock);
  if (id) ads_.erase(*id);
  return {};
}

Value AdLibrary::IsValid(const Args& args) {
  auto id = args[0].AsOptString();
  std::lock_guard<std::mutex> g(tableLock);
  auto it = id ? ads_.find(*id) : ads_.end();
  return it != ads_.end() && it->second.state == AdState::Loaded;
}

void AdLibrary::PlanNextInit(AdCallPlan plan) {
  std::lock_guard<std::mutex> g(tableLock);
  nextInit_.push_back(std::move(plan));
}

void AdLibrary::PlanNextLoad(AdCallPlan plan) {
  std::lock_guard<std::mutex> g(tableLock);
  nextLoad_.push_back(std::move(plan));
}

void AdLibrary::PlanNextShow(AdShowPlan plan) {
  std::lock_guard<std::mutex> g(tableLock);
  nextShow_.push_back(std::move(plan));
}

std::vector<AdLibraryCall> AdLibrary::Calls() const {
  std::lock_guard<std::mutex> g(tableLock);
  return calls_;
}

void AdLibrary::ClearCalls() {
  std::vector<AdLibraryCall> dropped;
  {
    std::lock_guard<std::mutex> g(tableLock);
    dropped.swap(calls_);
  }
}

std::vector<AdLibrary::Ad> AdLibrary::Ads() const {
  std::lock_guard<std::mutex> g(tableLock);
  std::vector<Ad> out;
  for (auto& [_, ad] : ads_) out.push_back(ad);
  return out;
}

std::shared_ptr<AdLibrary> RegisterAdLibrary(AdLibrarySettings settings) {
  auto lib = std::make_shared<AdLibrary>(std::move(settings));
  JavaRegistry::Register(kAdLibraryClass, lib);
  return lib;
}

}  // namespace platform::java
