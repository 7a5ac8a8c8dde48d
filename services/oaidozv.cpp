#include "services/oaidozv.h"

#include <mutex>
#include <vector>

#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/java/interop.h"
#include "platform/java/oaid_sim.h"
#include "services/android_korvane_utils.h"

namespace Korvane::SDK {
namespace {

namespace java = platform::java;
using platform::engine::Log;

struct OaidState {
  std::mutex oaidLock;  // every field below
  std::optional<std::string> cachedOaid;
  bool oaidRetrieved = false;
  bool isGetting = false;
  std::vector<OAIDozv::Callback> pendingCallbacks;
  uint64_t generation = 0;
  java::JavaObject cachedContext;
  std::shared_ptr<java::JavaClass> deviceId;
};

OaidState& S() {
  static auto* s = new OaidState();  // library threads may answer at exit
  return *s;
}

void LogCallbackFailure(const std::string& message, const std::string& stack) {
  Log::Exception("[OAIDozv] callback failed: " + message, stack);
}

}  // namespace

// The listener handed to the library. Nothing escapes it onto the library's
// thread: every failure is logged there.
class OAIDozv::OAIDGetter : public java::JavaProxy {
 public:
  explicit OAIDGetter(uint64_t generation) : JavaProxy(java::kOaidGetterInterface), generation_(generation) {}

 protected:
  java::Value OnInvoke(const std::string& method, const java::Args& args) override {
    if (method == "onOAIDGetComplete") {
      platform::engine::Guarded([&] {
        // A null id counts as none found.
        std::string oaid = args.empty() ? "" : args[0].AsOptString().value_or("");
        OnAnswer(generation_, oaid, "[OAIDozv] OAID: " + oaid, false);
      });
      return {};
    }
    if (method == "onOAIDGetError") {
      platform::engine::Guarded([&] {
        std::string text = "unknown";
        if (!args.empty() && args[0].kind() == java::Value::Kind::Object) {
          try {
            text = args[0].AsObject().Call<std::optional<std::string>>("toString").value_or("unknown");
          } catch (const std::exception&) {
            text = "unknown";
          }
        }
        OnAnswer(generation_, "", "[OAIDozv] OAIDGetError: " + text, true);
      });
      return {};
    }
    return JavaProxy::OnInvoke(method, args);
  }

 private:
  uint64_t generation_;
};

void OAIDozv::Init(Callback callback) {
  auto& s = S();
  {
    std::unique_lock<std::mutex> g(s.oaidLock);
    if (!s.oaidRetrieved) {
      s.pendingCallbacks.push_back(std::move(callback));
      g.unlock();
      StartGetOaidIfNeeded();
      return;
    }
  }
  if (callback) callback();
}

std::optional<std::string> OAIDozv::GetOaid() {
  auto& s = S();
  std::lock_guard<std::mutex> g(s.oaidLock);
  return s.cachedOaid;
}

void OAIDozv::ResetForTests() {
  auto& s = S();
  std::vector<Callback> dropped;
  java::JavaObject context;
  std::shared_ptr<java::JavaClass> deviceId;
  std::lock_guard<std::mutex> g(s.oaidLock);
  s.cachedOaid.reset();
  s.oaidRetrieved = false;
  s.isGetting = false;
  dropped.swap(s.pendingCallbacks);
  ++s.generation;
  std::swap(context, s.cachedContext);
  deviceId.swap(s.deviceId);
}

java::JavaObject OAIDozv::GetContext() {
  auto& s = S();
  {
    std::lock_guard<std::mutex> g(s.oaidLock);
    if (s.cachedContext) return s.cachedContext;
  }
  java::JavaObject context = App::AndroidApplicationContext();
  std::lock_guard<std::mutex> g(s.oaidLock);
  s.cachedContext = context;
  return context;
}

void OAIDozv::StartGetOaidIfNeeded() {
  auto& s = S();
  uint64_t generation;
  std::shared_ptr<java::JavaClass> deviceId;
  {
    std::lock_guard<std::mutex> g(s.oaidLock);
    // An answer that came in since the caller looked settles it too.
    if (s.isGetting || s.oaidRetrieved) return;
    s.isGetting = true;
    generation = s.generation;
    deviceId = s.deviceId;
  }
  java::JavaObject context = GetContext();
  if (!deviceId) {
    deviceId = std::make_shared<java::JavaClass>(java::kOaidDeviceIdClass);
    std::lock_guard<std::mutex> g(s.oaidLock);
    if (!s.deviceId) s.deviceId = deviceId;
  }
  deviceId->CallStatic("getOAID", context, std::make_shared<OAIDGetter>(generation));
}

void OAIDozv::OnAnswer(uint64_t generation, std::string oaid, const std::string& logLine, bool warning) {
  auto& s = S();
  std::vector<Callback> callbacks;
  {
    std::lock_guard<std::mutex> g(s.oaidLock);
    if (generation != s.generation || s.oaidRetrieved) return;
    s.cachedOaid = std::move(oaid);
    s.oaidRetrieved = true;
    callbacks.swap(s.pendingCallbacks);
  }
  if (warning)
    Log::Warning(logLine);
  else
    Log::Info(logLine);
  NotifyCallbacks(std::move(callbacks));
}

void OAIDozv::NotifyCallbacks(std::vector<Callback> callbacks) {
  // One failing callback is logged; the others still run.
  for (auto& cb : callbacks) {
    if (!cb) continue;
    try {
      cb();
    } catch (const platform::engine::TracedError& e) {
      LogCallbackFailure(e.what(), e.stack_trace());
    } catch (const std::exception& e) {
      LogCallbackFailure(e.what(), "");
    } catch (...) {
      LogCallbackFailure("unknown error", "");
    }
  }
  auto& s = S();
  std::lock_guard<std::mutex> g(s.oaidLock);
  s.isGetting = false;
}

}  // namespace Korvane::SDK
