/*
 * Provides small types with public float fields that are copied freely and own nothing. Binary
 * operators return new values, and the compound assignments of the vectors are built on them.
 * Interpolation clamps its parameter, while plain arithmetic neither clamps nor checks, so
 * dividing by zero follows the usual float rules. Quaternions turn Vector3 values and are composed
 * by multiplication.
 */
#pragma once
// Value types of the scene: vectors, rotations and colours (32-bit floats).
#include <cmath>

namespace platform::engine {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  // Exact comparison of each component with no tolerance, so results of different calculations may
  // differ by rounding. A NaN component makes a vector unequal even to itself.
  constexpr bool operator==(const Vector2&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only lengths are compared: (3, 4) gives 25, where magnitude() gives
  // 5.
  float sqrMagnitude() const { return x * x + y * y; }
  // A length of 1e-5 or less gives zero() instead of a division by almost nothing, so callers must
  // expect a result without length 1. (3, 4) becomes (0.6, 0.8).
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Keeps the result between a and b: from 2 to 10, t = 0.25 gives 4 and t = 1.5 gives 10.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  // With z left out, the point lies in the plane z = 0.
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's
  // Explicit because it drops z, while the widening above loses nothing.
  constexpr explicit operator Vector2() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Quaternion::AngleAxis compares this result with zero() to detect an axis without direction, so
  // the zero result for tiny vectors must stay exact.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping the arguments flips the sign. right() x up() is (0, 0, 1), which is
  // forward().
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Unit quaternion. Euler angles are degrees, applied z, then x, then y.
struct Quaternion {
  // The default is the identity rotation; w = 0 here would make a quaternion that describes no
  // rotation.
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Divides the conjugate by the squared length, so it also holds for a quaternion that has
  // drifted from unit length. An all-zero one yields identity.
  static Quaternion Inverse(const Quaternion& q);
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Degrees in [0, 360).
  Vector3 eulerAngles() const;

  // The right operand turns first: in a * b, a vector is turned by b and then by a.
  Quaternion operator*(const Quaternion& o) const;
  // Needs unit length, since nothing is normalised here. Euler(0, 90, 0) turns forward() into
  // right(), up to rounding.
  Vector3 operator*(Vector3 v) const;
  // Compares components, not rotations: q and its negation turn vectors alike but are unequal.
  constexpr bool operator==(const Quaternion&) const = default;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }

  // Alpha takes part and nothing is clamped: red() + green() is (1, 1, 0, 2).
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Works as a tint: white() leaves a colour unchanged, and black() clears r, g and b but keeps
  // alpha.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  constexpr bool operator==(const Color&) const = default;

  // Alpha is blended too: clear() to white() at 0.5 gives 0.5 in all four channels.
  static constexpr Color Lerp(Color a, Color b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
};

}  // namespace platform::engine
