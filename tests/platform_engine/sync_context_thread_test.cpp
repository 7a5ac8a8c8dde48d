// The current synchronisation context: the main thread's on the main thread,
// none elsewhere, none anywhere once switched off; engine messages and posts
// reach the main thread from any thread either way.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/sync_context.h"

namespace {

using namespace platform::engine;

class Inbox : public Behaviour {
 public:
  std::vector<std::string> got;
  void Awake() override {
    RegisterMessage("Take", [this](const std::string& s) { got.push_back(s); });
  }
};

TEST(SynchronizationContext, CurrentIsTheMainContextOnTheMainThreadOnly) {
  Log::SetStderr(false);
  Player player(PlayerSettings{30, false, 1});
  auto inbox = GameObject::Create("Inbox")->AddComponent<Inbox>();
  for (bool on : {true, false}) {
    SynchronizationContext::SetMainContextCurrent(on);
    const SynchronizationContext* main = SynchronizationContext::Current();
    const SynchronizationContext* other = main;
    std::thread([&] {
      other = SynchronizationContext::Current();
      EngineMessages::Send("Inbox", "Take", on ? "message with" : "message without");
      SynchronizationContext::Post([&] { inbox->got.push_back("posted"); });
    }).join();
    EXPECT_EQ(main != nullptr, on);
    EXPECT_EQ(other, nullptr);
    if (main) main->PostAsync([&] { inbox->got.push_back("through the context"); });
    player.Step();
  }
  SynchronizationContext::SetMainContextCurrent(true);
  EXPECT_EQ(inbox->got,
            (std::vector<std::string>{"message with", "posted", "through the context", "message without", "posted"}));
  player.DestroyScene();
}

}  // namespace
