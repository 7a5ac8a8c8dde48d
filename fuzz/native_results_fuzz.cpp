// Result texts of the Android side on arbitrary bytes, as engine messages
// and as direct calls of the result component: every handler receives the
// text unchanged, at once or at the next drain.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/sync_context.h"
#include "services/native_resp.h"
#include "shell/loom.h"

namespace engine = platform::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Player* player = [] {
    engine::Log::SetStderr(false);
    return new engine::Player();
  }();
  static std::shared_ptr<App::NativeResp> resp = [] {
    auto go = engine::GameObject::Create("NativeResp");
    return go->AddComponent<App::NativeResp>();
  }();
  static std::string text;
  static int received = 0;
  static bool wired = [] {
    App::Loom::Current();
    App::NativeResp::Resp check([](std::string result, std::string status) {
      if (result != text || status.empty()) std::abort();
      ++received;
    });
    for (auto* ev : {&resp->wxlogin, &resp->mobsubpolicy, &resp->mobverifyresult, &resp->mobverifypagecall})
      ev->Add(check);
    return true;
  }();
  (void)wired;
  text.assign(reinterpret_cast<const char*>(data), size);
  received = 0;
  resp->WxLogin(text);
  resp->MobVerifyResult(text, text.empty() ? "fail" : text);
  resp->MobVerifyPageCall(text);
  engine::EngineMessages::Send("NativeResp", "MobSubPolicy", text);
  player->Step();  // delivers the message, which queues; the drain raises the first three
  player->Step();
  if (received != 4) std::abort();
  return 0;
}
