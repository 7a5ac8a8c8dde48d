#include "platform/engine/math.h"

#include <numbers>

namespace platform::engine {
namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // q = qy * qx * qz: z first, then x, then y.
  float hx = x * kDeg2Rad * 0.5f, hy = y * kDeg2Rad * 0.5f, hz = z * kDeg2Rad * 0.5f;
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  float n = Dot(q, q);
  if (n <= 0) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z).
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): rotation matrix of qy*qx*qz, then the angles.
  float sx = 2.0f * (w * x - y * z);
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float ex, ey, ez;
  if (std::fabs(sx) > 0.99999f) {
    // Gimbal lock: put the whole turn into y.
    ex = std::asin(sx);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  } else {
    ex = std::asin(sx);
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

}  // namespace platform::engine
