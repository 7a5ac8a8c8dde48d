#pragma once
// The simulated OAID library: DeviceID.getOAID(context, IGetter) answers once
// per request, on the library's own thread after the set delay in the
// player's clock, with an id, an empty or null id, an error object (its
// "toString" gives the set text) or never; or, as faults, twice or by
// raising in the call.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/library_thread.h"
#include "platform/java/simulation.h"

namespace platform::java {

inline constexpr const char* kOaidDeviceIdClass = "com.github.ozvirand.oaid.DeviceID";
inline constexpr const char* kOaidGetterInterface = "com.github.ozvirand.oaid.IGetter";

struct OaidSettings {
  enum class Outcome { Id, Empty, Null, Error, Silent };
  Outcome outcome = Outcome::Id;
  std::string id = "8f9c2d1e-5a4b-4c3d-9e8f-0a1b2c3d4e5f";
  std::string error = "java.lang.UnsupportedOperationException: OAID is not supported on this device";
  double delay = 0;
  std::optional<std::string> throws;  // getOAID raises this Java exception and sends nothing
  bool twice = false;                 // each request is answered twice

  // Section "oaid" (none: the defaults); raises SimulationError.
  static OaidSettings FromSection(const SimValue* section);
};

class OaidSimulation {
 public:
  explicit OaidSimulation(OaidSettings settings);
  const OaidSettings& settings() const { return settings_; }
  engine::LibraryThread& thread() { return thread_; }
  // getOAID calls received.
  int requests() const { return requests_.load(); }
  void CountRequest() { ++requests_; }

 private:
  OaidSettings settings_;
  engine::LibraryThread thread_;
  std::atomic<int> requests_{0};
};

std::shared_ptr<OaidSimulation> RegisterOaidLibrary(OaidSettings settings = {});

}  // namespace platform::java
