#include <cstdio>
#include <string>

#include "platform/engine/math.h"
#include "platform/face/wrap_engine.h"

namespace platform::face {

using namespace platform::lua;

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

std::string Format(std::initializer_list<float> values) {
  std::string s = "(";
  char buf[32];
  for (float v : values) {
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    if (s.size() > 1) s += ", ";
    s += buf;
  }
  return s + ")";
}

// What Vector2 and Vector3 share: length, direction, constants, arithmetic.
template <class V>
ClassBuilder<V>& VectorMembers(ClassBuilder<V>& c) {
  return c.prop("magnitude", &V::magnitude)
      .prop("normalized", &V::normalized)
      .prop("zero", [] { return V::zero(); })
      .prop("one", [] { return V::one(); })
      .metamethod("__add", [](const V& a, const V& b) { return a + b; })
      .metamethod("__sub", [](const V& a, const V& b) { return a - b; })
      .metamethod("__mul", [](const V& a, float s) { return a * s; }, [](float s, const V& a) { return a * s; })
      .metamethod("__div", [](const V& a, float s) { return a / s; })
      .metamethod("__unm", [](const V& a, const V&) { return -a; })
      .metamethod("__eq", [](const V& a, const V& b) { return a == b; });
}

}  // namespace

// Value types travel as copies: a script that changes t.localPosition.x
// changes its own copy; assign the vector back to move the transform.
void WrapEngineMath(Registry& r) {
  VectorMembers(r.cls<Vector2>("OstrelEngine.Vector2")
      .summary("A 2D vector value.")
                    .constructor([] { return Vector2(); }, [](float x, float y) { return Vector2(x, y); })
                    .field("x", &Vector2::x)
                    .field("y", &Vector2::y))
      .metamethod("__tostring", [](const Vector2& v) { return Format({v.x, v.y}); });

  VectorMembers(r.cls<Vector3>("OstrelEngine.Vector3")
      .summary("A 3D vector value.")
                    .constructor([] { return Vector3(); }, [](float x, float y) { return Vector3(x, y); },
                                 [](float x, float y, float z) { return Vector3(x, y, z); })
                    .field("x", &Vector3::x)
                    .field("y", &Vector3::y)
                    .field("z", &Vector3::z))
      .metamethod("__tostring", [](const Vector3& v) { return Format({v.x, v.y, v.z}); });

  r.cls<Quaternion>("OstrelEngine.Quaternion")
      .summary("A rotation value.")
      .constructor([] { return Quaternion(); },
                   [](float x, float y, float z, float w) { return Quaternion(x, y, z, w); })
      .field("x", &Quaternion::x)
      .field("y", &Quaternion::y)
      .field("z", &Quaternion::z)
      .field("w", &Quaternion::w)
      .prop("eulerAngles", &Quaternion::eulerAngles)
      .prop("identity", [] { return Quaternion::identity(); })
      .staticMethod("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); },
                    [](const Vector3& e) { return Quaternion::Euler(e); })
      .metamethod("__mul", [](const Quaternion& a, const Quaternion& b) { return a * b; },
                  [](const Quaternion& q, const Vector3& v) { return q * v; })
      .metamethod("__eq", [](const Quaternion& a, const Quaternion& b) { return a == b; })
      .metamethod("__tostring", [](const Quaternion& q) { return Format({q.x, q.y, q.z, q.w}); });

  r.cls<Color>("OstrelEngine.Color")
      .summary("A colour value: red, green, blue and alpha from 0 to 1.")
      .constructor([] { return Color(); }, [](float r_, float g, float b) { return Color(r_, g, b); },
                   [](float r_, float g, float b, float a) { return Color(r_, g, b, a); })
      .field("r", &Color::r)
      .field("g", &Color::g)
      .field("b", &Color::b)
      .field("a", &Color::a)
      .prop("white", [] { return Color::white(); })
      .prop("black", [] { return Color::black(); })
      .prop("clear", [] { return Color::clear(); })
      .metamethod("__add", [](const Color& a, const Color& b) { return a + b; })
      .metamethod("__sub", [](const Color& a, const Color& b) { return a - b; })
      .metamethod("__mul", [](const Color& a, const Color& b) { return a * b; },
                  [](const Color& a, float s) { return a * s; }, [](float s, const Color& a) { return a * s; })
      .metamethod("__eq", [](const Color& a, const Color& b) { return a == b; })
      .metamethod("__tostring", [](const Color& c) { return Format({c.r, c.g, c.b, c.a}); });
}

}  // namespace platform::face
