/*
 * Keeps a cubic path as one flat point list, with an anchor at each index divisible by 3 and two
 * controls between neighbours. Construction and anchor edits store the anchors first, then
 * recompute the controls from them; edits tell listeners last, so a listener reads a finished
 * path. Flat spaces zero one coordinate of an anchor as it is stored. The evaluation functions
 * work on the four points of one segment and hold no state.
 */
#include "platform/bezier/bezier_path.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace platform::bezier {

using engine::Vector3;

void PathChanged::Add(const void* key, std::function<void()> f) {
  std::lock_guard<std::mutex> g(listeners_lock_);
  listeners_.emplace_back(key, std::move(f));
}

bool PathChanged::Remove(const void* key) {
  std::lock_guard<std::mutex> g(listeners_lock_);
  return std::erase_if(listeners_, [key](auto& e) { return e.first == key; }) > 0;
}

bool PathChanged::Has(const void* key) const {
  std::lock_guard<std::mutex> g(listeners_lock_);
  return std::any_of(listeners_.begin(), listeners_.end(), [key](auto& e) { return e.first == key; });
}

// Runs a copy of the list, because the mutex is not recursive and a listener that calls Add or
// Remove would otherwise block on it. A listener removed during the round still runs if the copy
// holds it.
void PathChanged::Invoke() const {
  std::vector<std::function<void()>> copy;
  {
    std::lock_guard<std::mutex> g(listeners_lock_);
    for (auto& e : listeners_) copy.push_back(e.second);
  }
  for (auto& f : copy) f();
}

BezierPath::BezierPath(const std::vector<Vector3>& anchors, bool isClosed, PathSpace space)
    : closed_(isClosed), space_(space) {
  if (anchors.size() < 2) {
    engine::Log::Error("Path requires at least 2 anchor points.");
    return;
  }
  points_.push_back(Flatten(anchors[0]));
  for (size_t i = 1; i < anchors.size(); ++i) {
    points_.push_back({});
    points_.push_back({});
    points_.push_back(Flatten(anchors[i]));
  }
  // Two more points serve as the controls from the last anchor back to the first: 3 anchors make 9
  // points closed, 7 open.
  if (closed_) {
    points_.push_back({});
    points_.push_back({});
  }
  AutoSetControlPoints();
}

std::shared_ptr<BezierPath> BezierPath::Default(Vector3 centre, PathSpace space) {
  return std::make_shared<BezierPath>(std::vector<Vector3>{centre + Vector3{-2, 0, 0}, centre + Vector3{2, 0, 0}},
                                      false, space);
}

int BezierPath::NumAnchorPoints() const {
  if (points_.empty()) return 0;
  // Both forms give 3 anchors for that case: 9 / 3 closed, (7 + 2) / 3 open.
  return closed_ ? int(points_.size()) / 3 : (int(points_.size()) + 2) / 3;
}

int BezierPath::NumSegments() const {
  if (points_.empty()) return 0;
  return int(points_.size()) / 3;
}

std::array<Vector3, 4> BezierPath::GetPointsInSegment(int i) const {
  int n = NumPoints();
  // Wraps the index so that a closed path ends on its first anchor: with 9 points, segment 2 reads
  // 6, 7, 8 and 0. The path must not be empty, as n is the divisor.
  auto at = [&](int k) { return points_.at(((k % n) + n) % n); };
  return {at(i * 3), at(i * 3 + 1), at(i * 3 + 2), at(i * 3 + 3)};
}

void BezierPath::set_autoControlLength(float v) {
  auto_control_length_ = std::max(v, 0.01f);
  AutoSetControlPoints();
  changed_.Invoke();
}

void BezierPath::MovePoint(int anchorIndex, Vector3 position) {
  // An index past the last anchor throws here, before anything has changed or a listener has run.
  points_.at(anchorIndex * 3) = Flatten(position);
  AutoSetControlPoints();
  changed_.Invoke();
}

void BezierPath::AddSegmentToEnd(Vector3 anchor) {
  if (points_.empty()) {
    points_.push_back(Flatten(anchor));
  } else {
    // The last two points are the closing controls; they go first so the new anchor lands on a
    // multiple of 3. 9 points shrink to 7, grow to 10, then to 12 with new closing controls.
    if (closed_) points_.resize(points_.size() - 2);
    points_.push_back({});
    points_.push_back({});
    points_.push_back(Flatten(anchor));
    if (closed_) {
      points_.push_back({});
      points_.push_back({});
    }
  }
  AutoSetControlPoints();
  changed_.Invoke();
}

Vector3 BezierPath::Flatten(Vector3 p) const {
  if (space_ == PathSpace::xy) p.z = 0;
  if (space_ == PathSpace::xz) p.y = 0;
  return p;
}

void BezierPath::AutoSetControlPoints() {
  const int anchors = NumAnchorPoints();
  if (anchors < 2) return;
  const int n = NumPoints();
  auto wrap = [&](int k) { return ((k % n) + n) % n; };
  // Each anchor's two controls lie on one line through it, along the
  // bisector of the directions to its neighbours, at a share of each
  // neighbour's distance.
  for (int a = 0; a < anchors; ++a) {
    const int i = a * 3;
    Vector3 anchor = points_[i];
    Vector3 dir{};
    float dist_prev = 0, dist_next = 0;
    bool has_prev = closed_ || a > 0, has_next = closed_ || a < anchors - 1;
    if (has_prev) {
      Vector3 off = points_[wrap(i - 3)] - anchor;
      dist_prev = off.magnitude();
      if (dist_prev > 0) dir += off / dist_prev;
    }
    if (has_next) {
      Vector3 off = points_[wrap(i + 3)] - anchor;
      dist_next = off.magnitude();
      if (dist_next > 0) dir -= off / dist_next;
    }
    float len = dir.magnitude();
    if (len > 0) dir = dir / len;
    if (has_prev) points_[wrap(i - 1)] = anchor + dir * (dist_prev * auto_control_length_);
    if (has_next) points_[wrap(i + 1)] = anchor - dir * (dist_next * auto_control_length_);
  }
  if (!closed_) {
    // The end controls point half-way to their neighbours.
    points_[1] = (points_[0] + points_[2]) * 0.5f;
    // Uses the value just written when there are two anchors: from x = -2 to 2 at share 0.3 the
    // loop gives -0.8 and 0.8, then points_[1] becomes -0.6 and points_[2] 0.7.
    points_[n - 2] = (points_[n - 1] + points_[n - 3]) * 0.5f;
  }
}

Vector3 EvaluateCubic(const std::array<Vector3, 4>& p, float t) {
  // The four weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
  float u = 1 - t;
  return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

Vector3 EvaluateCubicDerivative(const std::array<Vector3, 4>& p, float t) {
  float u = 1 - t;
  return (p[1] - p[0]) * (3 * u * u) + (p[2] - p[1]) * (6 * u * t) + (p[3] - p[2]) * (3 * t * t);
}

}  // namespace platform::bezier
