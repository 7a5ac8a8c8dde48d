/*
 * Builds the game's first scene and checks its single root object, then runs one frame and
 * destroys the scene.
 */
#include "host/first_scene.h"

#include <gtest/gtest.h>

#include "platform/engine/player.h"
#include "platform/engine/scene.h"
#include "shell/game.h"

using namespace platform::engine;

TEST(FirstScene, HasOneRootObjectForTheGame) {
  Player player;
  auto root = host::BuildFirstScene();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "Game");
  EXPECT_EQ(root->components().size(), 2u);  // the transform and the game root
  EXPECT_TRUE(root->GetComponent<App::Game>());
  EXPECT_EQ(Scene::GetRootGameObjects(), std::vector<std::shared_ptr<GameObject>>{root});
  player.Step();
  player.DestroyScene();
  // The shared pointer still holds the object, so IsNull has to report its destruction here, not
  // an empty pointer.
  EXPECT_TRUE(IsNull(root));
}
