#pragma once
// Geometry the UI needs beyond the engine's vectors: rectangles, boxes and
// the float helpers (approximate equality, critically damped smoothing).
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/math.h"

namespace platform::ui {

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  engine::Vector2 min() const { return {x, y}; }
  engine::Vector2 max() const { return {xMax(), yMax()}; }
  engine::Vector2 size() const { return {width, height}; }
  engine::Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Half-open on neither side: points on the edge are inside.
  bool Contains(engine::Vector2 p) const { return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax(); }
  bool operator==(const Rect&) const = default;
};

// Box given by its centre and extents (half its size).
struct Bounds {
  engine::Vector3 center{};
  engine::Vector3 extents{};

  Bounds() = default;
  Bounds(engine::Vector3 c, engine::Vector3 size) : center(c), extents{size.x / 2, size.y / 2, size.z / 2} {}

  engine::Vector3 size() const { return {extents.x * 2, extents.y * 2, extents.z * 2}; }
  engine::Vector3 min() const { return {center.x - extents.x, center.y - extents.y, center.z - extents.z}; }
  engine::Vector3 max() const { return {center.x + extents.x, center.y + extents.y, center.z + extents.z}; }
  void set_size(engine::Vector3 s) { extents = {s.x / 2, s.y / 2, s.z / 2}; }
  // Grows the box to hold p.
  void Encapsulate(engine::Vector3 p);
};

namespace Mathf {

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal within a relative 1e-6 or eight times the smallest float.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}
// One step of a critically damped approach from `current` to `target`;
// `velocity` carries over between calls. With T = max(smoothTime, 1e-4),
// w = 2 / T, x = w * dt and d = 1 / (1 + x + 0.48 x^2 + 0.235 x^3) (a close
// fit of e^-x): c = clamp(current - target, -maxSpeed * T, maxSpeed * T),
// t = (velocity + w * c) * dt, velocity' = (velocity - w * t) * d and
// result = current - c + (c + t) * d. A step that would pass the target
// stops on it with velocity 0. dt = 0 returns `current` with the velocity
// unchanged (docs/scroll-view.md).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace Mathf

// Vector equality used by the UI: squared distance below 1e-10.
bool NearlyEqual(engine::Vector2 a, engine::Vector2 b);
bool NearlyEqual(engine::Vector3 a, engine::Vector3 b);
inline bool NearlyEqual(const Bounds& a, const Bounds& b) {
  return NearlyEqual(a.center, b.center) && NearlyEqual(a.extents, b.extents);
}

}  // namespace platform::ui
