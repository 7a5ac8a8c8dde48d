/*
 * Holds the box, smoothing and comparison helpers that are not inline. They share no state:
 * SmoothDamp keeps its velocity in the caller's variable, which must be passed back on each step.
 */
#include "platform/ui/ui_math.h"

namespace platform::ui {

// Works on the corners, then derives centre and extents again: x from 0 to 2 with p.x = 6 becomes
// centre 3, extent 3.
void Bounds::Encapsulate(engine::Vector3 p) {
  auto lo = min(), hi = max();
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  center = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  extents = {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2};
}

namespace Mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // Critically damped spring, integrated with the usual rational
  // approximation of exp(-x); never overshoots the target.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original_target = target;
  float max_change = maxSpeed * smoothTime;
  change = std::clamp(change, -max_change, max_change);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // True when the step went past the real target: from 0 towards 10, a result of 10.2 is set back
  // to 10.
  if ((original_target - current > 0.0f) == (result > original_target)) {
    result = original_target;
    velocity = deltaTime > 0 ? (result - original_target) / deltaTime : 0.0f;
  }
  return result;
}

}  // namespace Mathf

bool NearlyEqual(engine::Vector2 a, engine::Vector2 b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  // Compares squares, which saves a root: a gap of 0.000005 gives 2.5e-11 and passes, 0.00002
  // gives 4e-10 and fails.
  return dx * dx + dy * dy < 9.99999944e-11f;
}

bool NearlyEqual(engine::Vector3 a, engine::Vector3 b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
}

}  // namespace platform::ui
