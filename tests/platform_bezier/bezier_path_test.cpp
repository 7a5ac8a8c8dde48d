/*
 * Checks curve geometry against values that can be worked out by hand. Anchor points go into a
 * BezierPath, a VertexPath samples it into vertices, and the tests read back points, directions,
 * normals, times and length. Further tests build a VertexPath straight from arrays, put a
 * transform between local and world space, and count the change callbacks of a BezierPath. Each
 * test makes its own paths, so their order does not matter.
 */
#include "platform/bezier/bezier_path.h"

#include <gmock/gmock.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bezier/vertex_path.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace {

using platform::bezier::BezierPath;
using platform::bezier::EndOfPathInstruction;
using platform::bezier::PathSpace;
using platform::bezier::VertexPath;
using platform::engine::Vector3;
namespace engine = platform::engine;

// Compares each component on its own, so one call can report up to three failures. They carry the
// line in this helper, not the caller's.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(VertexPath, StraightLineIsExact) {
  BezierPath bezier({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(bezier.NumAnchorPoints(), 4);
  // Two control points sit between neighbouring anchors: 4 anchors + 3 segments * 2 = 10 points.
  EXPECT_EQ(bezier.NumPoints(), 10);
  VertexPath path(bezier, 6, 0.5f, 10);
  // Nothing turns: the two ends are all it needs.
  ASSERT_EQ(path.NumPoints(), 2);
  ExpectNear(path.localPoints.front(), {0, 0, 0});
  ExpectNear(path.localPoints.back(), {3, 0, 0});
  EXPECT_NEAR(path.length(), 3, 1e-5);
  EXPECT_THAT(path.times, testing::ElementsAre(0.0f, 1.0f));
  // Times run from 0 to 1 over a length of 3, so time 0.5 is 1.5 along, between the only two
  // vertices.
  ExpectNear(path.GetPointAtTime(0.5f), {1.5f, 0, 0});
  ExpectNear(path.GetPointAtDistance(2.25f), {2.25f, 0, 0});
  ExpectNear(path.GetDirection(0.3f), {1, 0, 0});
}

TEST(VertexPath, CurveThroughPointsKeepsItsEndsSpacingAndFrame) {
  const std::vector<Vector3> pts{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 5}};
  // GetPoint counts control points too, so anchor a is point a * 3: 0, 3, 6 and 9.
  BezierPath bezier(pts);
  // Every anchor lies on the path.
  for (int a = 0; a < 4; ++a) ExpectNear(bezier.GetPoint(a * 3), pts[a]);
  VertexPath coarse(bezier, 6, 0.5f, 10);
  VertexPath fine(bezier, 1, 0, 10);
  for (const VertexPath* p : {&coarse, &fine}) {
    ExpectNear(p->localPoints.front(), pts.front());
    ExpectNear(p->localPoints.back(), pts.back());
    EXPECT_EQ(p->times.front(), 0);
    EXPECT_EQ(p->times.back(), 1);
    // Times must rise strictly, since two equal neighbours would leave an interval of no width to
    // interpolate in.
    for (size_t i = 1; i < p->times.size(); ++i) EXPECT_GT(p->times[i], p->times[i - 1]);
    // Longer than the chords through the anchors, shorter than a detour.
    float chords = 10 + 10 + std::sqrt(125.0f);
    // The chords add up to 10 + 10 + sqrt(100 + 25), about 31.2. Straight lines are the shortest
    // way through the anchors, so a curved path must be strictly longer.
    EXPECT_GT(p->length(), chords);
    EXPECT_LT(p->length(), chords * 1.3f);
    ASSERT_EQ(p->localNormals.size(), p->localPoints.size());
    for (size_t i = 0; i < p->localNormals.size(); ++i) {
      EXPECT_NEAR(p->localNormals[i].magnitude(), 1, 1e-3);
      // A dot product near 0 means that the normal stands at a right angle to the tangent.
      EXPECT_NEAR(Vector3::Dot(p->localNormals[i], p->localTangents[i]), 0, 2e-2);
    }
  }
  // A smaller angle error splits more finely.
  EXPECT_GT(fine.NumPoints(), coarse.NumPoints());
  // Vertices keep the minimum spacing (the end may come sooner).
  for (int i = 1; i + 1 < coarse.NumPoints(); ++i)
    EXPECT_GE((coarse.localPoints[i] - coarse.localPoints[i - 1]).magnitude(), 0.5f - 1e-4f);
  EXPECT_NEAR(fine.length(), coarse.length(), 0.05f * coarse.length());
}

TEST(VertexPath, FewerThanTwoAnchorsIsRefused) {
  engine::Log::SetStderr(false);
  // The capture has to exist before the path is built, because the error is logged during
  // construction.
  engine::LogCapture log;
  BezierPath one({{1, 2, 3}});
  EXPECT_EQ(one.NumAnchorPoints(), 0);
  EXPECT_THAT(log.Texts(engine::LogLevel::Error), testing::ElementsAre("Path requires at least 2 anchor points."));
  // A single anchor does not make BezierPath throw; it is left with no anchors, and VertexPath is
  // what throws.
  EXPECT_THROW(VertexPath(one, 6, 0.5f, 10), std::invalid_argument);
}

TEST(VertexPath, FromArraysAndUpdatedInPlace) {
  VertexPath p({{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}, {0, 1}, 1);
  EXPECT_EQ(p.space(), PathSpace::xyz);
  EXPECT_FALSE(p.isClosedLoop());
  EXPECT_TRUE(p.localNormals.empty());
  EXPECT_EQ(p.transform(), nullptr);
  // Without normals the query yields the zero vector.
  EXPECT_EQ(p.GetNormal(0.5f), (Vector3{}));

  BezierPath bezier({{0, 0, 0}, {4, 0, 0}});
  VertexPath built(bezier, 6, 0.5f, 10);
  // A copy, so that the comparison after the update is against the old values.
  auto normals = built.localNormals;
  // The update replaces points, tangents, times and length (4 becomes 2) but leaves the normals
  // alone.
  built.UpdatePath({{0, 0, 0}, {2, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}, {0, 1}, 2);
  EXPECT_EQ(built.length(), 2);
  EXPECT_EQ(built.localNormals, normals);

  // Parts of unequal lengths are refused and change nothing.
  EXPECT_THROW(VertexPath({{0, 0, 0}}, {}, {0}, 1), std::invalid_argument);
  // Two points and two tangents but only one time. The length must stay 2 from the update before,
  // not become the 1 passed here.
  EXPECT_THROW(built.UpdatePath({{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}, {0}, 1), std::invalid_argument);
  EXPECT_EQ(built.length(), 2);
  EXPECT_EQ(built.NumPoints(), 2);
}

TEST(VertexPath, WorldQueriesGoThroughTheTransform) {
  engine::Log::SetStderr(false);
  auto go = engine::GameObject::Create("path");
  go->transform()->SetLocalPosition({5, 0, 0});
  BezierPath bezier({{0, 0, 0}, {3, 0, 0}});
  VertexPath path(bezier, go->transform(), 6, 0.5f, 10);
  // Halfway along is local x 1.5, and the object's offset of 5 makes it 6.5.
  ExpectNear(path.GetPointAtTime(0.5f), {6.5f, 0, 0});
  ExpectNear(path.GetPoint(1), {8, 0, 0});
  // The world point is local (2, 4, 0); the nearest point on the line is local x 2, which is world
  // x 7.
  ExpectNear(path.GetClosestPointOnPath({7, 4, 0}), {7, 0, 0});
  // Past the end: loop, reverse or stop.
  ExpectNear(path.GetPointAtTime(1.25f, EndOfPathInstruction::Loop), {5.75f, 0, 0});
  // Loop wraps 1.25 to 0.25, local x 0.75. Reverse turns back to 0.75, local x 2.25. Stop clamps
  // to 1, local x 3. Each then gets the offset of 5.
  ExpectNear(path.GetPointAtTime(1.25f, EndOfPathInstruction::Reverse), {7.25f, 0, 0});
  ExpectNear(path.GetPointAtTime(1.25f, EndOfPathInstruction::Stop), {8, 0, 0});
}

TEST(BezierPath, EditsTellListenersAndKeepTheAnchorsOnThePath) {
  auto path = BezierPath::Default({1, 1, 1});
  EXPECT_EQ(path->NumAnchorPoints(), 2);
  // The default path puts its two anchors 2 to either side of the centre along x: 1 - 2 = -1 and 1
  // + 2 = 3.
  ExpectNear(path->GetPoint(0), {-1, 1, 1});
  ExpectNear(path->GetPoint(3), {3, 1, 1});
  int told = 0;
  int key = 0;
  path->OnModified().Add(&key, [&] { ++told; });
  path->AddSegmentToEnd({3, 5, 1});
  // MovePoint counts anchors while GetPoint counts all points, so anchor 1 here is point 3 below.
  path->MovePoint(1, {3, 2, 1});
  EXPECT_EQ(told, 2);
  EXPECT_EQ(path->NumAnchorPoints(), 3);
  ExpectNear(path->GetPoint(3), {3, 2, 1});
  // The address given to Add identifies the listener; a second removal finds nothing and says so.
  EXPECT_TRUE(path->OnModified().Remove(&key));
  EXPECT_FALSE(path->OnModified().Remove(&key));
  // A flat path stays in its plane.
  BezierPath flat({{0, 0, 4}, {1, 1, 7}}, false, PathSpace::xy);
  EXPECT_EQ(flat.GetPoint(3).z, 0);
}

}  // namespace
