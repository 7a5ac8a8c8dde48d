#pragma once
// The simulated utility class of the app, com.korvane.Utils, and the
// channel-packaging library's reader. Both answer on the caller's thread,
// as their Java methods do. Network answers follow the engine's
// reachability; texts, battery and failures come from the simulation file.
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/java/java_registry.h"
#include "platform/java/simulation.h"

namespace platform::java {

inline constexpr const char* kKorvaneUtilsClass = "com.korvane.Utils";
inline constexpr const char* kChannelReaderUtilClass = "com.tencent.vasdolly.helper.ChannelReaderUtil";

struct UtilsSettings {
  std::vector<std::string> classes;  // isClassExist also knows these (besides registered classes)
  std::optional<std::string> channel = "official";
  std::optional<std::string> comment = "";
  std::optional<std::string> unique = "sim-0000-0000-0001";
  std::optional<std::string> deviceInfo = R"({"model":"Korvane Sim","os":"Android 13"})";
  float battery = 0.8f;
  std::set<std::string> failing;  // methods that raise a Java exception

  // Section "utils" of the simulation file (none: the defaults); raises
  // SimulationError.
  static UtilsSettings FromSection(const SimValue* section);
};

// The calls that change something on the device, for tests and the demo.
class UtilsSimulation {
 public:
  struct Call {
    std::string method;
    Args args;
  };
  explicit UtilsSimulation(UtilsSettings settings) : settings_(std::move(settings)) {}
  const UtilsSettings& settings() const { return settings_; }
  std::vector<Call> Calls() const;
  void Record(std::string method, Args args);

 private:
  UtilsSettings settings_;
  mutable std::mutex callsLock_;
  std::vector<Call> calls_;
};

std::shared_ptr<UtilsSimulation> RegisterKorvaneUtils(UtilsSettings settings = {});

struct ChannelSettings {
  std::optional<std::string> channel = "official";  // none: the package carries no channel
  bool fail = false;                                // getChannel raises

  // Section "channelReader"; raises SimulationError.
  static ChannelSettings FromSection(const SimValue* section);
};

void RegisterChannelReader(ChannelSettings settings = {});

}  // namespace platform::java
