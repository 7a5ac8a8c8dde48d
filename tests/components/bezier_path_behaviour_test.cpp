#include "components/bezier_path_behaviour.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"

namespace {

using App::BezierPathBehaviour;
using platform::bezier::BezierPath;
using platform::engine::Vector3;
namespace engine = platform::engine;

class PathComponentTest : public ::testing::Test {
 protected:
  PathComponentTest() : player(engine::PlayerSettings{.fps = 30}) {
    engine::Log::SetStderr(false);
    go = engine::GameObject::Create("path");
    go->transform()->SetLocalPosition({0, 0, 10});
    comp = go->AddComponent<BezierPathBehaviour>();
  }
  ~PathComponentTest() override { player.DestroyScene(); }

  engine::Player player;
  std::shared_ptr<engine::GameObject> go;
  std::shared_ptr<BezierPathBehaviour> comp;
};

const std::vector<Vector3> kPoints{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {8, 4, 2}};

TEST_F(PathComponentTest, ReadingAFreshPathMakesTheDefaultAroundTheOrigin) {
  EXPECT_FALSE(comp->initialized());
  EXPECT_EQ(comp->EditorData(), nullptr);
  auto path = comp->path();
  EXPECT_TRUE(comp->initialized());
  EXPECT_EQ(path->space(), platform::bezier::PathSpace::xyz);
  EXPECT_EQ(path->localPoints.front(), (Vector3{-2, 0, 0}));
  EXPECT_EQ(path->localPoints.back(), (Vector3{2, 0, 0}));
  EXPECT_EQ(path->transform(), nullptr);
  // Up to date: the same object until the Bezier path changes.
  EXPECT_EQ(comp->path(), path);
  comp->bezierPath()->MovePoint(1, {3, 0, 0});
  EXPECT_NE(comp->path(), path);
}

TEST_F(PathComponentTest, InitPathAsyncAnnouncesBeforeItReturns) {
  int created = 0, updated = 0;
  comp->onCreated.Add([&] { ++created; });
  comp->pathUpdated.Add([&] { ++updated; });
  comp->InitPathAsync(kPoints);
  EXPECT_EQ(created, 1);
  EXPECT_GE(updated, 1);
  auto path = comp->path();
  EXPECT_EQ(path->transform(), go->transform());
  EXPECT_EQ(path->GetPointAtTime(0), (Vector3{0, 0, 10}));
  EXPECT_EQ(path->GetPointAtTime(1), (Vector3{8, 4, 12}));
  player.Step(2);
  // Handlers stay for the next build.
  comp->InitPathAsync(kPoints);
  EXPECT_EQ(created, 2);
  comp->ClearOnCreated();
  comp->InitPathAsync(kPoints);
  EXPECT_EQ(created, 2);
  comp->ClearOnCreated();  // none left: nothing happens
}

TEST_F(PathComponentTest, VertexPartsRestoreTheSamePathWithoutBezier) {
  comp->CreatePath(kPoints);
  auto pos = comp->vertexPos();
  auto tang = comp->vertexTang();
  auto times = comp->vertexTimes();
  float length = comp->path()->length();

  auto other = engine::GameObject::Create("other")->AddComponent<BezierPathBehaviour>();
  other->SetVertexPath(pos, tang, times, length);
  EXPECT_TRUE(other->initialized());
  auto p = other->path();
  EXPECT_EQ(p->localPoints, pos);
  EXPECT_EQ(p->localTangents, tang);
  EXPECT_EQ(p->times, times);
  EXPECT_EQ(p->length(), length);
  EXPECT_TRUE(p->localNormals.empty());
  EXPECT_EQ(p->transform(), other->transform());
  EXPECT_EQ(other->EditorData()->bezierPath(), nullptr);

  // Parts of unequal lengths are refused; the path stays as it was.
  times.pop_back();
  EXPECT_THROW(other->SetVertexPath(pos, tang, times, 1), std::invalid_argument);
  EXPECT_EQ(other->path()->length(), length);
}

TEST_F(PathComponentTest, FailedBuildNeverReportsTheOldPath) {
  comp->CreatePath(kPoints);
  ASSERT_NE(comp->path(), nullptr);
  EXPECT_THROW(comp->CreatePath({{1, 1, 1}}), std::invalid_argument);
  EXPECT_FALSE(comp->EditorData()->vertexPathUpToDate);
  EXPECT_THROW(comp->path(), std::invalid_argument);
  // A good build afterwards recovers.
  comp->CreatePath(kPoints);
  EXPECT_TRUE(comp->EditorData()->vertexPathUpToDate);
}

TEST_F(PathComponentTest, ReplacedBezierPathNoLongerMarksTheData) {
  comp->CreatePath(kPoints);
  auto old = comp->bezierPath();
  auto data = comp->EditorData();
  // Replacing with none, then a new one: only an existing path is left.
  comp->set_bezierPath(nullptr);
  EXPECT_FALSE(old->OnModified().Has(data.get()));
  auto fresh = std::make_shared<BezierPath>(kPoints);
  comp->set_bezierPath(fresh);
  comp->path();
  old->MovePoint(0, {1, 0, 0});
  EXPECT_TRUE(data->vertexPathUpToDate);
  fresh->MovePoint(0, {1, 0, 0});
  EXPECT_FALSE(data->vertexPathUpToDate);
}

TEST_F(PathComponentTest, AClaimedComponentRefusesReadsAndBuilds) {
  ASSERT_TRUE(comp->BeginBuild());
  EXPECT_FALSE(comp->BeginBuild());
  EXPECT_THROW(comp->path(), std::logic_error);
  EXPECT_THROW(comp->CreatePath(kPoints), std::logic_error);
  EXPECT_THROW(comp->SetVertexPath({}, {}, {}, 0), std::logic_error);
  comp->BuildOnWorker(kPoints);  // releases the claim
  EXPECT_FALSE(comp->building());
  EXPECT_EQ(comp->path()->localPoints.back(), kPoints.back());
}

}  // namespace
