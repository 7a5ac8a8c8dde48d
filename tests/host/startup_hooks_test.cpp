// The before-first-scene hooks: the ad runtime's hook captures the main
// thread and makes the hidden pump object before any scene component.
#include "host/startup_hooks.h"

#include <gtest/gtest.h>

#include "mediation/talvoren_sdk.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/scene.h"

namespace {

TEST(StartupHooks, TheAdRuntimeCapturesTheMainThreadAndMakesItsPump) {
  platform::engine::Log::SetStderr(false);
  platform::engine::Player player;
  EXPECT_FALSE(Talvoren::Mediation::TalvorenSdk::IsOstrelThread());
  host::RunBeforeFirstSceneHooks();
  EXPECT_TRUE(Talvoren::Mediation::TalvorenSdk::IsOstrelThread());
  auto kept = platform::engine::Scene::GetDontDestroyOnLoadObjects();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->name(), "TalvorenOstrelThreadPump");
  player.DestroyScene();
}

}  // namespace
