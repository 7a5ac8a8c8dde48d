#include "platform/java/korvane_utils_sim.h"

#include <cmath>

#include "platform/engine/application.h"
#include "platform/java/android_player.h"
#include "platform/java/interop.h"
#include "platform/java/sim_section.h"

namespace platform::java {
namespace {

using engine::Application;
using engine::NetworkReachability;

std::string Where(const std::string& method) { return std::string(kKorvaneUtilsClass) + "." + method; }

}  // namespace

UtilsSettings UtilsSettings::FromSection(const SimValue* section) {
  UtilsSettings s;
  if (!section) return s;
  SectionReader r(*section, "utils", {"classes", "channel", "comment", "unique", "deviceInfo", "battery", "fail"});
  s.classes = r.TextList("classes");
  s.channel = r.TextOrNull("channel", s.channel);
  s.comment = r.TextOrNull("comment", s.comment);
  s.unique = r.TextOrNull("unique", s.unique);
  s.deviceInfo = r.TextOrNull("deviceInfo", s.deviceInfo);
  if (const auto* b = r.Find("battery")) {
    double v = b->AsNumber(r.Name("battery"));
    if (!(v >= 0 && v <= 1)) r.Fail("battery", "must be a number from 0 to 1");
    s.battery = float(v);
  }
  static const std::set<std::string> methods = {"isClassExist",  "startVibrate",  "stopVibrate",   "getchannel",
                                                "getcomment",    "getunique",     "getDeviceInfo", "getbattery",
                                                "isWiFiEnabled", "isWWANEnabled", "getnetstate",   "installApk"};
  for (auto& m : r.TextList("fail")) {
    if (!methods.count(m)) r.Fail("fail", "names no method of " + std::string(kKorvaneUtilsClass) + ": " + m);
    s.failing.insert(m);
  }
  return s;
}

std::vector<UtilsSimulation::Call> UtilsSimulation::Calls() const {
  std::lock_guard<std::mutex> g(callsLock_);
  return calls_;
}

void UtilsSimulation::Record(std::string method, Args args) {
  std::lock_guard<std::mutex> g(callsLock_);
  calls_.push_back({std::move(method), std::move(args)});
}

std::shared_ptr<UtilsSimulation> RegisterKorvaneUtils(UtilsSettings settings) {
  auto sim = std::make_shared<UtilsSimulation>(std::move(settings));
  auto cls = std::make_shared<JavaClassImpl>();
  // Each method checks its Java signature, then answers or fails as set.
  auto method = [&](const std::string& name, size_t argc, std::function<Value(UtilsSimulation&, const Args&)> fn) {
    cls->Static(name, [name, argc, fn, sim](const Args& args) -> Value {
      ExpectArgCount(args, argc, Where(name));
      if (sim->settings().failing.count(name))
        throw JavaException("java.lang.RuntimeException: " + Where(name) + " failed");
      return fn(*sim, args);
    });
  };
  auto expectKind = [](const Args& args, size_t i, Value::Kind kind, const std::string& name) {
    if (args[i].kind() != kind && !(kind == Value::Kind::String && args[i].IsNone()))
      throw JavaException("java.lang.NoSuchMethodError: " + Where(name) + " argument " + std::to_string(i + 1) +
                          " is " + std::string(KindName(args[i].kind())) + ", not " + std::string(KindName(kind)));
  };
  method("isClassExist", 1, [expectKind](UtilsSimulation& s, const Args& a) -> Value {
    expectKind(a, 0, Value::Kind::String, "isClassExist");
    auto name = a[0].AsOptString();
    if (!name) return false;
    for (auto& c : s.settings().classes)
      if (c == *name) return true;
    return JavaRegistry::Find(*name) != nullptr;
  });
  method("startVibrate", 2, [expectKind](UtilsSimulation& s, const Args& a) -> Value {
    expectKind(a, 0, Value::Kind::LongArray, "startVibrate");
    expectKind(a, 1, Value::Kind::Bool, "startVibrate");
    s.Record("startVibrate", a);
    return {};
  });
  method("stopVibrate", 0, [](UtilsSimulation& s, const Args& a) -> Value {
    s.Record("stopVibrate", a);
    return {};
  });
  method("getchannel", 0, [](UtilsSimulation& s, const Args&) -> Value { return s.settings().channel; });
  method("getcomment", 0, [](UtilsSimulation& s, const Args&) -> Value { return s.settings().comment; });
  method("getunique", 0, [](UtilsSimulation& s, const Args&) -> Value { return s.settings().unique; });
  method("getDeviceInfo", 0, [](UtilsSimulation& s, const Args&) -> Value { return s.settings().deviceInfo; });
  method("getbattery", 0, [](UtilsSimulation& s, const Args&) -> Value { return s.settings().battery; });
  method("isWiFiEnabled", 0, [](UtilsSimulation&, const Args&) -> Value {
    return Application::internetReachability() == NetworkReachability::ReachableViaLocalAreaNetwork;
  });
  method("isWWANEnabled", 0, [](UtilsSimulation&, const Args&) -> Value {
    return Application::internetReachability() == NetworkReachability::ReachableViaCarrierDataNetwork;
  });
  // 0 no network, 1 wifi, 2 carrier data.
  method("getnetstate", 0, [](UtilsSimulation&, const Args&) -> Value {
    switch (Application::internetReachability()) {
      case NetworkReachability::ReachableViaLocalAreaNetwork:
        return int32_t{1};
      case NetworkReachability::ReachableViaCarrierDataNetwork:
        return int32_t{2};
      default:
        return int32_t{0};
    }
  });
  method("installApk", 1, [expectKind](UtilsSimulation& s, const Args& a) -> Value {
    expectKind(a, 0, Value::Kind::String, "installApk");
    s.Record("installApk", a);
    return {};
  });
  JavaRegistry::Register(kKorvaneUtilsClass, std::move(cls));
  return sim;
}

ChannelSettings ChannelSettings::FromSection(const SimValue* section) {
  ChannelSettings s;
  if (!section) return s;
  SectionReader r(*section, "channelReader", {"channel", "fail"});
  s.channel = r.TextOrNull("channel", s.channel);
  s.fail = r.Flag("fail", false);
  return s;
}

void RegisterChannelReader(ChannelSettings settings) {
  auto cls = std::make_shared<JavaClassImpl>();
  const std::string where = std::string(kChannelReaderUtilClass) + ".getChannel";
  cls->Static("getChannel", [settings, where](const Args& args) -> Value {
    ExpectArgCount(args, 1, where);
    ExpectApplicationContext(args[0], where);
    if (settings.fail) throw JavaException("java.io.IOException: " + where + ": cannot read the package");
    return settings.channel;
  });
  JavaRegistry::Register(kChannelReaderUtilClass, std::move(cls));
}

}  // namespace platform::java
