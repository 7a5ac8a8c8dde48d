#pragma once
// A Bezier path split into vertices: local points, tangents, normals and
// times (the fraction of the length from the start), the total length,
// the cumulative length at each vertex and the bounds. World queries go
// through an attached transform (local space without one).
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bezier/bezier_path.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

namespace platform::bezier {

enum class EndOfPathInstruction { Loop = 0, Reverse = 1, Stop = 2 };

class VertexPath {
 public:
  using Vector3 = engine::Vector3;

  // Splits `path` wherever its direction has turned by more than
  // `maxAngleError` degrees since the last vertex, keeping vertices at least
  // `minVertexDst` apart; `accuracy` is samples per unit of length per
  // segment (at least 10 samples a segment). A path with fewer than two
  // anchors raises std::invalid_argument.
  VertexPath(const BezierPath& path, float maxAngleError = 0.3f, float minVertexDst = 0, float accuracy = 10);
  VertexPath(const BezierPath& path, std::shared_ptr<engine::Transform> transform, float maxAngleError = 0.3f,
             float minVertexDst = 0, float accuracy = 10);
  // Exactly the given parts: open, in 3D space, without normals,
  // cumulative lengths, bounds or transform. Arrays of unequal lengths
  // raise std::invalid_argument.
  VertexPath(std::vector<Vector3> localPoints, std::vector<Vector3> localTangents, std::vector<float> times,
             float length);
  // Replaces the same four parts in place; the rest stays as it was.
  void UpdatePath(std::vector<Vector3> localPoints, std::vector<Vector3> localTangents, std::vector<float> times,
                  float length);

  PathSpace space() const { return space_; }
  bool isClosedLoop() const { return closed_; }
  int NumPoints() const { return int(localPoints.size()); }
  float length() const { return length_; }
  Vector3 boundsMin() const { return bounds_min_; }
  Vector3 boundsMax() const { return bounds_max_; }

  std::vector<Vector3> localPoints;
  std::vector<Vector3> localTangents;
  std::vector<Vector3> localNormals;
  std::vector<float> times;
  std::vector<float> cumulativeLengthAtEachVertex;

  // The transform world queries go through; none gives local space.
  std::shared_ptr<engine::Transform> transform() const { return transform_; }
  void set_transform(std::shared_ptr<engine::Transform> t) { transform_ = std::move(t); }

  Vector3 GetPoint(int i) const;
  Vector3 GetTangent(int i) const;
  // At a fraction t of the length (0 start, 1 end) or a distance along it.
  Vector3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vector3 GetPointAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vector3 GetDirection(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vector3 GetDirectionAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // A path restored from arrays has no normals: zero.
  Vector3 GetNormal(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vector3 GetNormalAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // The point of the path nearest a world point.
  Vector3 GetClosestPointOnPath(Vector3 world) const;

 private:
  struct Place {
    int prev = 0, next = 0;
    float percent = 0;
  };
  Place PlaceAt(float t, EndOfPathInstruction end) const;
  void Build(const BezierPath& path, float maxAngleError, float minVertexDst, float accuracy);
  Vector3 ToWorld(Vector3 p) const;
  Vector3 DirToWorld(Vector3 d) const;
  static void CheckSizes(size_t points, size_t tangents, size_t times);

  PathSpace space_ = PathSpace::xyz;
  bool closed_ = false;
  float length_ = 0;
  Vector3 bounds_min_{}, bounds_max_{};
  std::shared_ptr<engine::Transform> transform_;
};

}  // namespace platform::bezier
