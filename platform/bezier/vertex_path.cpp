/*
 * Samples each Bezier segment densely and keeps a vertex where the direction has turned enough,
 * then derives lengths, times, normals and bounds from the kept vertices. Queries turn a time or
 * distance into two neighbouring vertices and a share between them, blend the local data and
 * convert the result to world space last. The parallel arrays must stay equal in length, since one
 * index reads them all. Paths given as ready arrays skip the sampling and carry no normals.
 */
#include "platform/bezier/vertex_path.h"

#include <algorithm>
#include <cmath>

namespace platform::bezier {

using engine::Vector3;

namespace {

constexpr float kRadToDeg = 57.29578f;

float AngleDegrees(Vector3 a, Vector3 b) {
  float la = a.magnitude(), lb = b.magnitude();
  // A zero vector has no direction, so it counts as no turn instead of dividing by zero.
  if (la == 0 || lb == 0) return 0;
  // Rounding can push the quotient just past 1 or -1, where acos gives NaN.
  float c = std::clamp(Vector3::Dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * kRadToDeg;
}

// The direction of a segment at t; where the derivative vanishes (a control
// point on its anchor), the direction across the segment.
Vector3 TangentAt(const std::array<Vector3, 4>& seg, float t) {
  Vector3 d = EvaluateCubicDerivative(seg, t);
  if (d.magnitude() < 1e-6f) d = seg[3] - seg[0];
  return d.normalized();
}

Vector3 Perpendicular(Vector3 t) {
  Vector3 n = Vector3::Cross(t, Vector3::up());
  // A tangent along the up axis makes the first cross product vanish, so another axis takes over.
  if (n.magnitude() < 1e-4f) n = Vector3::Cross(t, Vector3::right());
  return n.normalized();
}

}  // namespace

VertexPath::VertexPath(const BezierPath& path, float maxAngleError, float minVertexDst, float accuracy) {
  Build(path, maxAngleError, minVertexDst, accuracy);
}

VertexPath::VertexPath(const BezierPath& path, std::shared_ptr<engine::Transform> transform, float maxAngleError,
                       float minVertexDst, float accuracy)
    : transform_(std::move(transform)) {
  Build(path, maxAngleError, minVertexDst, accuracy);
}

VertexPath::VertexPath(std::vector<Vector3> points, std::vector<Vector3> tangents, std::vector<float> times_in,
                       float length) {
  UpdatePath(std::move(points), std::move(tangents), std::move(times_in), length);
}

void VertexPath::CheckSizes(size_t points, size_t tangents, size_t time_count) {
  if (points != tangents || points != time_count)
    throw std::invalid_argument("vertex path arrays differ in length: " + std::to_string(points) + " points, " +
                                std::to_string(tangents) + " tangents, " + std::to_string(time_count) + " times");
}

void VertexPath::UpdatePath(std::vector<Vector3> points, std::vector<Vector3> tangents, std::vector<float> times_in,
                            float length) {
  // Checked before the moves, so arrays of unequal length throw and leave the path as it was.
  CheckSizes(points.size(), tangents.size(), times_in.size());
  localPoints = std::move(points);
  localTangents = std::move(tangents);
  times = std::move(times_in);
  length_ = length;
}

// Appends to localPoints and localTangents without clearing them, so it belongs on a newly
// constructed object only. The order matters too: times need the lengths, and normals need the
// finished points and tangents.
void VertexPath::Build(const BezierPath& path, float maxAngleError, float minVertexDst, float accuracy) {
  if (path.NumAnchorPoints() < 2) throw std::invalid_argument("Path requires at least 2 anchor points.");
  space_ = path.space();
  closed_ = path.isClosed();
  const int segments = path.NumSegments();

  auto first = path.GetPointsInSegment(0);
  localPoints.push_back(first[0]);
  localTangents.push_back(TangentAt(first, 0));
  Vector3 last_dir = localTangents.back();
  Vector3 prev_sample = first[0];
  float since_last = 0;

  for (int s = 0; s < segments; ++s) {
    auto seg = path.GetPointsInSegment(s);
    float chord = (seg[3] - seg[0]).magnitude();
    float net = (seg[1] - seg[0]).magnitude() + (seg[2] - seg[1]).magnitude() + (seg[3] - seg[2]).magnitude();
    // Estimates the curve's length from its chord and control polygon. A straight 4-unit segment
    // gives 4 + 4 / 2 = 6, so accuracy 10 takes 60 samples; accuracy below 1 counts as 1.
    float estimated = chord + net / 2;
    int divisions = std::max(10, int(std::ceil(estimated * std::max(accuracy, 1.0f))));
    // Starts at 1 because the sample at 0 is the end of the previous segment, or the first vertex
    // already stored.
    for (int k = 1; k <= divisions; ++k) {
      float t = float(k) / float(divisions);
      Vector3 p = EvaluateCubic(seg, t);
      since_last += (p - prev_sample).magnitude();
      prev_sample = p;
      Vector3 tangent = TangentAt(seg, t);
      bool end = s == segments - 1 && k == divisions;
      // The turn is measured from the last kept vertex, not the last sample, so a slow bend adds
      // up until it passes the limit. The final sample is kept whatever its angle or distance, so
      // a straight path has exactly two vertices, and a closed one ends where it began.
      if (end || (AngleDegrees(last_dir, tangent) > maxAngleError && since_last >= minVertexDst)) {
        localPoints.push_back(p);
        localTangents.push_back(tangent);
        last_dir = tangent;
        since_last = 0;
      }
    }
  }

  const size_t n = localPoints.size();
  cumulativeLengthAtEachVertex.assign(n, 0);
  for (size_t i = 1; i < n; ++i)
    cumulativeLengthAtEachVertex[i] =
        cumulativeLengthAtEachVertex[i - 1] + (localPoints[i] - localPoints[i - 1]).magnitude();
  length_ = cumulativeLengthAtEachVertex.back();
  times.assign(n, 0);
  // Lengths 0, 1 and 4 give times 0, 0.25 and 1. When all vertices coincide, the times are spread
  // evenly instead; n is at least 2 here, so n - 1 is not zero.
  for (size_t i = 0; i < n; ++i)
    times[i] = length_ > 0 ? cumulativeLengthAtEachVertex[i] / length_ : float(i) / float(n - 1);
  times.back() = 1;

  // Normals: flat paths turn the tangent a quarter within their plane; 3D
  // paths carry a rotation-minimising frame along (double reflection).
  localNormals.assign(n, {});
  for (size_t i = 0; i < n; ++i) {
    Vector3 t = localTangents[i];
    if (space_ == PathSpace::xy) localNormals[i] = Vector3{-t.y, t.x, 0}.normalized();
    if (space_ == PathSpace::xz) localNormals[i] = Vector3{t.z, 0, -t.x}.normalized();
  }
  if (space_ == PathSpace::xyz) {
    localNormals[0] = Perpendicular(localTangents[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
      Vector3 v1 = localPoints[i + 1] - localPoints[i];
      float c1 = Vector3::Dot(v1, v1);
      // Repeated points give no edge to reflect across and would divide by zero, so the normal
      // carries over.
      if (c1 == 0) {
        localNormals[i + 1] = localNormals[i];
        continue;
      }
      // The first reflection is across the plane halfway along the edge; the second takes the
      // reflected tangent onto the next vertex's tangent and the normal with it. On a straight run
      // the normal comes out unchanged.
      Vector3 r = localNormals[i] - v1 * (2 / c1 * Vector3::Dot(v1, localNormals[i]));
      Vector3 tl = localTangents[i] - v1 * (2 / c1 * Vector3::Dot(v1, localTangents[i]));
      Vector3 v2 = localTangents[i + 1] - tl;
      float c2 = Vector3::Dot(v2, v2);
      localNormals[i + 1] = (c2 == 0 ? r : r - v2 * (2 / c2 * Vector3::Dot(v2, r))).normalized();
    }
  }

  // Seeded from a vertex rather than zero, so the origin does not enter the box of a path far from
  // it. The bounds are in local space.
  bounds_min_ = bounds_max_ = localPoints[0];
  for (auto& p : localPoints) {
    bounds_min_ = {std::min(bounds_min_.x, p.x), std::min(bounds_min_.y, p.y), std::min(bounds_min_.z, p.z)};
    bounds_max_ = {std::max(bounds_max_.x, p.x), std::max(bounds_max_.y, p.y), std::max(bounds_max_.z, p.z)};
  }
}

Vector3 VertexPath::ToWorld(Vector3 p) const { return transform_ ? transform_->TransformPoint(p) : p; }
Vector3 VertexPath::DirToWorld(Vector3 d) const { return transform_ ? transform_->TransformDirection(d) : d; }

Vector3 VertexPath::GetPoint(int i) const { return ToWorld(localPoints.at(i)); }
Vector3 VertexPath::GetTangent(int i) const { return DirToWorld(localTangents.at(i)); }

VertexPath::Place VertexPath::PlaceAt(float t, EndOfPathInstruction end) const {
  const int n = NumPoints();
  if (n == 0) throw std::logic_error("the vertex path has no points");
  switch (end) {
    case EndOfPathInstruction::Loop:
      // Exactly 1 is left alone, so the end can be reached; 1.25 becomes 0.25 and -0.25 becomes
      // 0.75.
      if (t < 0 || t > 1) t -= std::floor(t);
      break;
    case EndOfPathInstruction::Reverse:
      // Runs forth and back with period 2: 1.25 becomes 0.75, and 2.5 becomes 0.5.
      t = std::fmod(std::fabs(t), 2.0f);
      if (t > 1) t = 2 - t;
      break;
    case EndOfPathInstruction::Stop:
      t = std::clamp(t, 0.0f, 1.0f);
      break;
  }
  // Needs ascending times. With times 0, 0.25 and 1, t = 0.5 gives prev 1, next 2 and percent 1/3.
  // At t = 1 prev and next are both the last vertex, the span is 0 and so is percent.
  auto it = std::upper_bound(times.begin(), times.end(), t);
  int prev = std::max(0, int(it - times.begin()) - 1);
  int next = std::min(prev + 1, n - 1);
  float span = times[next] - times[prev];
  float percent = span > 0 ? std::clamp((t - times[prev]) / span, 0.0f, 1.0f) : 0.0f;
  return {prev, next, percent};
}

Vector3 VertexPath::GetPointAtTime(float t, EndOfPathInstruction end) const {
  Place p = PlaceAt(t, end);
  return ToWorld(Vector3::Lerp(localPoints[p.prev], localPoints[p.next], p.percent));
}

Vector3 VertexPath::GetPointAtDistance(float d, EndOfPathInstruction end) const {
  // The distance is in local units, as length_ is not scaled by the transform. On a length of 10,
  // distance 12 gives t = 1.2, which Loop takes to 2 units from the start. A path of length 0
  // answers with its start.
  return GetPointAtTime(length_ > 0 ? d / length_ : 0, end);
}

Vector3 VertexPath::GetDirection(float t, EndOfPathInstruction end) const {
  Place p = PlaceAt(t, end);
  // A blend of two unit vectors is shorter than 1, about 0.71 halfway round a right angle, hence
  // the normalising.
  return DirToWorld(Vector3::Lerp(localTangents[p.prev], localTangents[p.next], p.percent).normalized());
}

Vector3 VertexPath::GetDirectionAtDistance(float d, EndOfPathInstruction end) const {
  return GetDirection(length_ > 0 ? d / length_ : 0, end);
}

Vector3 VertexPath::GetNormal(float t, EndOfPathInstruction end) const {
  // Covers paths without normals, and those whose point count no longer matches the normals. An
  // empty path passes this test and throws in PlaceAt.
  if (localNormals.size() != localPoints.size()) return {};
  Place p = PlaceAt(t, end);
  return DirToWorld(Vector3::Lerp(localNormals[p.prev], localNormals[p.next], p.percent).normalized());
}

Vector3 VertexPath::GetNormalAtDistance(float d, EndOfPathInstruction end) const {
  return GetNormal(length_ > 0 ? d / length_ : 0, end);
}

Vector3 VertexPath::GetClosestPointOnPath(Vector3 world) const {
  if (localPoints.empty()) throw std::logic_error("the vertex path has no points");
  Vector3 local = transform_ ? transform_->InverseTransformPoint(world) : world;
  Vector3 best = localPoints[0];
  float best_d = (local - best).magnitude();
  for (size_t i = 0; i + 1 < localPoints.size(); ++i) {
    Vector3 a = localPoints[i], ab = localPoints[i + 1] - a;
    float len2 = Vector3::Dot(ab, ab);
    // Projects the point on the edge and clamps to its ends: for an edge from 0 to 4 along x, a
    // point at x = 1 gives u = 0.25, and x = 6 gives 1. An edge of length 0 stands for its first
    // point.
    float u = len2 > 0 ? std::clamp(Vector3::Dot(local - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vector3 q = a + ab * u;
    float d = (local - q).magnitude();
    // Strictly less, so of equally near places the earliest on the path wins.
    if (d < best_d) {
      best_d = d;
      best = q;
    }
  }
  return ToWorld(best);
}

}  // namespace platform::bezier
