#pragma once
// One value crossing the Java interop, as an argument or a result. The
// alternative chosen is the Java type: int32_t is `int`, int64_t `long`,
// float `float`, double `double`, std::string `String`, a vector of int64_t
// `long[]`; none is Java's null.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/java/java_exception.h"
#include "platform/java/java_object.h"
#include "platform/java/java_proxy.h"

namespace platform::java {

class Value {
 public:
  // Kind order matches the variant's alternatives.
  enum class Kind { None, Bool, Int, Long, Float, Double, String, LongArray, Object, Proxy };
  using Variant = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               std::vector<int64_t>, JavaObject, std::shared_ptr<JavaProxy>>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : v_(v) {}
  Value(int32_t v) : v_(v) {}
  Value(int64_t v) : v_(v) {}
  Value(float v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(const char* s) {
    if (s) v_ = std::string(s);
  }
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(std::optional<std::string> s) {
    if (s) v_ = std::move(*s);
  }
  Value(std::vector<int64_t> v) : v_(std::move(v)) {}
  // The null reference becomes none, as in Java.
  Value(JavaObject o) {
    if (!o.IsNull()) v_ = std::move(o);
  }
  template <class P>
    requires std::is_base_of_v<JavaProxy, P>
  Value(std::shared_ptr<P> p) {
    if (p) v_ = std::shared_ptr<JavaProxy>(std::move(p));
  }

  Kind kind() const { return Kind(v_.index()); }
  bool IsNone() const { return kind() == Kind::None; }
  const Variant& variant() const { return v_; }

  // Readers follow Java's widening (int -> long -> float -> double). None
  // reads as the type's default (false, 0, empty, null); any other
  // mismatch raises JavaException ("java.lang.ClassCastException: ...").
  bool AsBool() const;
  int32_t AsInt() const;
  int64_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  std::string AsString() const;                  // none -> ""
  std::optional<std::string> AsOptString() const;  // none -> nullopt
  std::vector<int64_t> AsLongArray() const;
  JavaObject AsObject() const;
  std::shared_ptr<JavaProxy> AsProxy() const;

  // Readable form for logs and test output: null, true, 3, 3L, 1.5, "text", ...
  std::string ToString() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  Variant v_;
};

std::string_view KindName(Value::Kind kind);
std::ostream& operator<<(std::ostream& os, const Value& v);

namespace detail {

template <class R>
R FromValue(const Value& v) {
  if constexpr (std::is_same_v<R, Value>) return v;
  else if constexpr (std::is_same_v<R, bool>) return v.AsBool();
  else if constexpr (std::is_same_v<R, int32_t>) return v.AsInt();
  else if constexpr (std::is_same_v<R, int64_t>) return v.AsLong();
  else if constexpr (std::is_same_v<R, float>) return v.AsFloat();
  else if constexpr (std::is_same_v<R, double>) return v.AsDouble();
  else if constexpr (std::is_same_v<R, std::string>) return v.AsString();
  else if constexpr (std::is_same_v<R, std::optional<std::string>>) return v.AsOptString();
  else if constexpr (std::is_same_v<R, std::vector<int64_t>>) return v.AsLongArray();
  else if constexpr (std::is_same_v<R, JavaObject>) return v.AsObject();
  else if constexpr (std::is_same_v<R, std::shared_ptr<JavaProxy>>) return v.AsProxy();
  else static_assert(sizeof(R) == 0, "unsupported Java result type");
}

template <class R>
R Convert(Value v) {
  if constexpr (std::is_void_v<R>) {
    (void)v;
  } else {
    return FromValue<R>(v);
  }
}

template <class... A>
Args MakeArgs(A&&... args) {
  Args out;
  out.reserve(sizeof...(A));
  (out.emplace_back(std::forward<A>(args)), ...);
  return out;
}

}  // namespace detail

template <class R, class... A>
R JavaObject::Call(const std::string& method, A&&... args) const {
  return detail::Convert<R>(CallRaw(method, detail::MakeArgs(std::forward<A>(args)...)));
}

}  // namespace platform::java
