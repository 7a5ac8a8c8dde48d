#pragma once
// A player, the simulated ad library and an Android bridge over it, with the
// runtime's dispatcher captured on this thread. At the end every Java
// reference and proxy that the test made must be gone.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

#include "mediation/android/android_talvoren_bridge.h"
#include "mediation/internal.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/java/ad_library.h"
#include "platform/java/interop.h"
#include "platform/java/json_object.h"
#include "tests/platform_java/live_counts.h"

namespace mediation_test {

namespace eng = platform::engine;
namespace jv = platform::java;
using namespace Talvoren::Mediation;

// Registers the JSON class and a fresh ad library with the interop on;
// Close() drops them again.
inline std::shared_ptr<jv::AdLibrary> OpenSimulatedAndroid() {
  eng::Log::SetStderr(false);
  jv::JavaRegistry::Clear();
  jv::Interop::SetEnabled(true);
  jv::RegisterJsonObject();
  return jv::RegisterAdLibrary();
}
inline void CloseSimulatedAndroid(std::shared_ptr<jv::AdLibrary>& lib) {
  lib.reset();
  jv::JavaRegistry::Clear();  // the library keeps its calls' arguments until it goes
  jv::Interop::FollowPlatform();
}

class AndroidFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = OpenSimulatedAndroid();
    Internal::ResetDispatcherForTesting();
    Internal::ResetRouterForTesting();
    Internal::CaptureOstrelSynchronizationContext();
  }
  void TearDown() override {
    player.Step();
    player.DestroyScene();
    Internal::ResetRouterForTesting();
    Internal::ResetDispatcherForTesting();
    BeforeRelease();
    bridge.reset();
    CloseSimulatedAndroid(lib);
    EXPECT_EQ(jv::JavaRegistry::Live(), jv::JavaRegistry::LiveCounts{}) << "Java references or proxies left";
  }
  // Subclasses drop what they hold on the bridge.
  virtual void BeforeRelease() {}

  void StepUntil(const std::function<bool()>& done, int frames = 100) {
    for (int i = 0; i < frames && !done(); ++i) {
      player.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  static TalvorenAdRequestPtr Request(int64_t spaceId = 1001) {
    return TalvorenAdRequest::Builder().WithSpaceId(spaceId).Build();
  }

  eng::Player player{eng::PlayerSettings{10, false, 1}};  // 0.1 s frames
  std::shared_ptr<jv::AdLibrary> lib;
  std::shared_ptr<AndroidTalvorenBridge> bridge = std::make_shared<AndroidTalvorenBridge>();
};

}  // namespace mediation_test
