#pragma once
// A cubic Bezier path through anchor points: anchor, control, control,
// anchor, ... with the control points placed automatically so the path runs
// smoothly through every anchor. Editing it tells its listeners.
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/math.h"

namespace platform::bezier {

enum class PathSpace { xyz = 0, xy = 1, xz = 2 };

// Change notification of a path. Listeners are keyed by owner, so an owner
// can unsubscribe itself; a listener runs without the lock held.
class PathChanged {
 public:
  void Add(const void* key, std::function<void()> f);
  // Drops every listener of `key`; false when there was none.
  bool Remove(const void* key);
  bool Has(const void* key) const;
  void Invoke() const;

 private:
  mutable std::mutex listeners_lock_;
  std::vector<std::pair<const void*, std::function<void()>>> listeners_;
};

class BezierPath {
 public:
  using Vector3 = engine::Vector3;

  // Through `anchors`; fewer than two logs "Path requires at least 2 anchor
  // points." and makes a path without anchors (a vertex path of it fails).
  explicit BezierPath(const std::vector<Vector3>& anchors, bool isClosed = false, PathSpace space = PathSpace::xyz);
  // The default path: two anchors two units either side of `centre` along
  // x, open.
  static std::shared_ptr<BezierPath> Default(Vector3 centre, PathSpace space = PathSpace::xyz);

  BezierPath(const BezierPath&) = delete;
  BezierPath& operator=(const BezierPath&) = delete;

  PathSpace space() const { return space_; }
  bool isClosed() const { return closed_; }
  int NumPoints() const { return int(points_.size()); }
  int NumAnchorPoints() const;
  int NumSegments() const;
  Vector3 GetPoint(int i) const { return points_.at(i); }
  const std::vector<Vector3>& points() const { return points_; }
  // The four points of segment i: anchor, control, control, anchor.
  std::array<Vector3, 4> GetPointsInSegment(int i) const;
  // Control points sit this fraction of the neighbour distance away.
  float autoControlLength() const { return auto_control_length_; }
  void set_autoControlLength(float v);

  // Moves anchor i (controls follow) and tells listeners.
  void MovePoint(int anchorIndex, Vector3 position);
  // Appends an anchor and tells listeners.
  void AddSegmentToEnd(Vector3 anchor);

  PathChanged& OnModified() { return changed_; }

 private:
  Vector3 Flatten(Vector3 p) const;
  void AutoSetControlPoints();

  std::vector<Vector3> points_;
  bool closed_ = false;
  PathSpace space_ = PathSpace::xyz;
  float auto_control_length_ = 0.3f;
  PathChanged changed_;
};

// Point on a cubic segment at t in 0..1, and its derivative.
engine::Vector3 EvaluateCubic(const std::array<engine::Vector3, 4>& p, float t);
engine::Vector3 EvaluateCubicDerivative(const std::array<engine::Vector3, 4>& p, float t);

}  // namespace platform::bezier
