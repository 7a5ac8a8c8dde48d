// The OAID service on arbitrary library answers: the id (the bytes, or a
// null id for empty input) or an error object whose text is the bytes. The
// kept value is the id unchanged, or "" for a null id and for an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/log.h"
#include "platform/java/android_player.h"
#include "platform/java/interop.h"
#include "platform/java/oaid_sim.h"
#include "services/oaidozv.h"

namespace java = platform::java;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    platform::engine::Log::SetStderr(false);
    java::Interop::SetEnabled(true);
    java::RegisterAndroidPlayer();
    return true;
  }();
  (void)ready;
  const bool error = size > 0 && data[0] == 0xff;
  std::string text(reinterpret_cast<const char*>(data), size);
  // A library that answers inside the call.
  auto cls = std::make_shared<java::JavaClassImpl>();
  cls->Static("getOAID", [error, text, size](const java::Args& args) -> java::Value {
    auto getter = args.at(1).AsProxy();
    if (error) {
      auto e = std::make_shared<java::JavaInstance>("java.lang.Exception");
      e->Method("toString", [text](const java::Args&) -> java::Value { return text; });
      getter->Invoke("onOAIDGetError", {java::Value(e->Self())});
    } else {
      getter->Invoke("onOAIDGetComplete", {size == 0 ? java::Value() : java::Value(text)});
    }
    return {};
  });
  java::JavaRegistry::Register(java::kOaidDeviceIdClass, cls);
  Korvane::SDK::OAIDozv::ResetForTests();
  int ran = 0;
  Korvane::SDK::OAIDozv::Init([&] { ++ran; });
  auto kept = Korvane::SDK::OAIDozv::GetOaid();
  if (ran != 1 || !kept || *kept != (error ? "" : text)) std::abort();
  return 0;
}
