#include "platform/engine/main_thread.h"
#include "platform/lua/registry.h"
#include "services/oaidozv.h"
#include "services/wrap_services.h"
#include "shell/loom.h"

namespace App {
namespace {

using Korvane::SDK::OAIDozv;

// A script's callback runs on the main thread: at once when it is called
// there, else at the dispatcher's next drain.
OAIDozv::Callback OnMainThread(platform::lua::Delegate<void()> callback) {
  if (!callback) return {};
  return [callback] {
    if (platform::engine::MainThread::IsCurrent())
      callback();
    else
      Loom::QueueOnMainThread([callback] { callback(); });
  };
}

}  // namespace

void WrapOAIDozv(platform::lua::Registry& r) {
  r.cls<OAIDozv>("Korvane.SDK.OAIDozv")
      .summary("The device's advertising identifier (OAID).")
      .ctor<>()
      .staticMethod("Init", [](platform::lua::Delegate<void()> callback) { OAIDozv::Init(OnMainThread(callback)); })
      .staticMethod("GetOaid", &OAIDozv::GetOaid);
}

}  // namespace App
