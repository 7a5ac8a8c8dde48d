// A packed game spawns 100 models of one controller and plays a clip on
// each: every model reports the clip's start and end exactly once.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"

namespace e2e {
namespace {

class Models : public GameRun {};

TEST_F(Models, HundredModelsOfOneControllerEachReportOneStartAndOneEnd) {
  Result packed = Exec(KORVANE_PACK_BIN, {KORVANE_MODELS_GAME_DIR, Streaming().string()}, dir_);
  ASSERT_EQ(packed.status, 0) << packed.err;
  auto log = Run({"--platform", "android", "--frames", "60", "--fps", "30"});

  // The controller's clips carry one start and one end event each, however
  // many models use them.
  EXPECT_EQ(Count(log, "[fixture] clip Idle events 2"), 1);
  EXPECT_EQ(Count(log, "[fixture] clip Attack events 2"), 1);
  for (int i = 1; i <= 100; ++i) {
    std::string m = "[fixture] model" + std::to_string(i) + " ";
    EXPECT_EQ(Count(log, m + "Attack.Start"), 1) << m;
    EXPECT_EQ(Count(log, m + "Attack.Complete"), 1) << m;
  }
  EXPECT_TRUE(
      InOrder(log, {{"info", "[fixture] model100 Attack.Start"}, {"info", "[fixture] model1 Attack.Complete"}}));
  EXPECT_EQ(Find(log, "error", ""), -1);
  EXPECT_EQ(Find(log, "exception", ""), -1);
}

}  // namespace
}  // namespace e2e
