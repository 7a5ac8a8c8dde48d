#pragma once
// The simulated ad library, com.talvoren.ostrel.TalvorenOstrelBridge: its
// static methods with their exact Java signatures (a wrong count or type, or
// an unknown method, raises the Java exception that names it), an answer
// thread of its own, a table of the ads it holds, and ad events sent as JSON
// text by engine message to "TalvorenMediationEventReceiver". How each call
// is answered follows a plan: planned per call by tests, else taken from the
// "ads" section of the simulation file (docs/simulation.md), else success
// at the next frame.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/library_thread.h"
#include "platform/java/java_registry.h"
#include "platform/java/simulation.h"

namespace platform::java {

inline constexpr const char* kAdLibraryClass = "com.talvoren.ostrel.TalvorenOstrelBridge";
inline constexpr const char* kAdLoadListener = "com.talvoren.ostrel.TalvorenOstrelBridge$LoadListener";
inline constexpr const char* kAdEventReceiver = "TalvorenMediationEventReceiver";
inline constexpr const char* kAdEventMethod = "OnNativeEvent";

// One answer of the library to a start or a load: the listener's onSuccess()
// or onError(code, message).
struct AdAnswer {
  bool success = true;
  std::optional<std::string> code;     // onError's code; none is Java's null
  std::optional<std::string> message;  // onError's message
  double delay = 0;                    // seconds of the player's clock
  bool inside = false;                 // on the calling thread, before the call returns
};

// How one start or load call goes.
struct AdCallPlan {
  // In order; empty: never answered; two: answered twice.
  std::vector<AdAnswer> answers = {AdAnswer{}};
  // The call raises a Java exception with this text instead.
  std::optional<std::string> throws;
  // Loads: the handle id returned instead of a fresh one; none is null.
  std::optional<std::optional<std::string>> handleId;
};

// One ad event after a show.
struct AdEventPlan {
  std::string event;  // "show", "click", "reward", "close", or any other name
  double delay = 0;
  // "reward" events carry "data".
  bool rewardVerify = true;
  int32_t rewardAmount = 1;
  std::string rewardName = "reward";
  int32_t code = 0;
  std::string message;
};

// How one showAd call goes.
struct AdShowPlan {
  // None: accepted exactly when the id holds a loaded ad not yet shown.
  std::optional<bool> accept;
  std::vector<AdEventPlan> events = DefaultEvents();
  std::optional<std::string> throws;

  // "show" at once, then "reward" (verified, 1 "reward") and "close" a
  // second later.
  static std::vector<AdEventPlan> DefaultEvents();
};

// What one section "ads" says; absent members keep these defaults.
struct AdLibrarySettings {
  std::optional<std::string> version = std::string("1.0.0");  // getSdkVersion; none is null
  // Per call in order; after the list, `every`.
  std::deque<AdCallPlan> initCalls, loadCalls;
  std::deque<AdShowPlan> showCalls;
  AdCallPlan everyInit, everyLoad;
  AdShowPlan everyShow;
  // Calls() keeps every call with its arguments (listeners and request
  // objects included) for tests; a long run turns it off so the record
  // holds nothing.
  bool recordCalls = true;

  // Reads the section; raises SimulationError for what it refuses.
  static AdLibrarySettings FromSection(const SimValue* section);
};

// One call the library received, for tests.
struct AdLibraryCall {
  std::string method;
  Args args;
};

class AdLibrary : public JavaClassImpl {
 public:
  // A load that fails is dropped from the table.
  enum class AdState { Loading, Loaded, Shown };
  struct Ad {
    std::string id;
    std::string type;     // "rewardVideo", "interstitial", "banner", "splash"
    std::string request;  // the request object's JSON text
    AdState state = AdState::Loading;
  };

  explicit AdLibrary(AdLibrarySettings settings = {});
  ~AdLibrary() override;

  Value CallStatic(const std::string& method, const Args& args) override;

  // Tests: plans for the next calls of "init", "load" or "show", taken
  // before the simulation file's.
  void PlanNextInit(AdCallPlan plan);
  void PlanNextLoad(AdCallPlan plan);
  void PlanNextShow(AdShowPlan plan);

  std::vector<AdLibraryCall> Calls() const;
  // Forgets the calls recorded so far, with the arguments they keep (long
  // runs).
  void ClearCalls();
  std::vector<Ad> Ads() const;  // by id
  engine::LibraryThread& thread() { return thread_; }

 private:
  Value Initialize(const Args& args);
  Value Load(const std::string& type, const Args& args);
  Value Show(const Args& args);
  Value Destroy(const Args& args);
  Value IsValid(const Args& args);
  // Runs an answer now (inside) or on the library's thread.
  void Answer(const std::shared_ptr<JavaProxy>& listener, const AdAnswer& a, const std::string& adId);
  void Deliver(const std::shared_ptr<JavaProxy>& listener, const AdAnswer& a, const std::string& adId);
  void SendEvent(const std::string& adId, const AdEventPlan& e);

  mutable std::mutex tableLock;  // ads, plans, calls; held for no proxy call, message or log write
  AdLibrarySettings settings_;
  std::deque<AdCallPlan> nextInit_, nextLoad_;
  std::deque<AdShowPlan> nextShow_;
  std::map<std::string, Ad> ads_;
  std::vector<AdLibraryCall> calls_;
  // Last, so it stops before the state its work uses goes.
  engine::LibraryThread thread_;
};

// Registers the library under kAdLibraryClass and gives it back.
std::shared_ptr<AdLibrary> RegisterAdLibrary(AdLibrarySettings settings = {});

}  // namespace platform::java
