#include "platform/java/value.h"

#include <cmath>
#include <cstdio>

namespace platform::java {
namespace {

[[noreturn]] void CastError(Value::Kind from, std::string_view to) {
  throw JavaException("java.lang.ClassCastException: " + std::string(KindName(from)) +
                      " cannot be cast to " + std::string(to));
}

}  // namespace

std::string_view KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::None: return "null";
    case Value::Kind::Bool: return "boolean";
    case Value::Kind::Int: return "int";
    case Value::Kind::Long: return "long";
    case Value::Kind::Float: return "float";
    case Value::Kind::Double: return "double";
    case Value::Kind::String: return "java.lang.String";
    case Value::Kind::LongArray: return "long[]";
    case Value::Kind::Object: return "java.lang.Object";
    case Value::Kind::Proxy: return "java.lang.reflect.Proxy";
  }
  return "?";
}

bool Value::AsBool() const {
  if (IsNone()) return false;
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  CastError(kind(), "boolean");
}

int32_t Value::AsInt() const {
  if (IsNone()) return 0;
  if (auto* i = std::get_if<int32_t>(&v_)) return *i;
  CastError(kind(), "int");
}

int64_t Value::AsLong() const {
  switch (kind()) {
    case Kind::None: return 0;
    case Kind::Int: return std::get<int32_t>(v_);
    case Kind::Long: return std::get<int64_t>(v_);
    default: CastError(kind(), "long");
  }
}

float Value::AsFloat() const {
  switch (kind()) {
    case Kind::None: return 0;
    case Kind::Int: return float(std::get<int32_t>(v_));
    case Kind::Long: return float(std::get<int64_t>(v_));
    case Kind::Float: return std::get<float>(v_);
    default: CastError(kind(), "float");
  }
}

double Value::AsDouble() const {
  switch (kind()) {
    case Kind::None: return 0;
    case Kind::Int: return std::get<int32_t>(v_);
    case Kind::Long: return double(std::get<int64_t>(v_));
    case Kind::Float: return std::get<float>(v_);
    case Kind::Double: return std::get<double>(v_);
    default: CastError(kind(), "double");
  }
}

std::string Value::AsString() const { return AsOptString().value_or(std::string()); }

std::optional<std::string> Value::AsOptString() const {
  if (IsNone()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  CastError(kind(), "java.lang.String");
}

std::vector<int64_t> Value::AsLongArray() const {
  if (IsNone()) return {};
  if (auto* a = std::get_if<std::vector<int64_t>>(&v_)) return *a;
  CastError(kind(), "long[]");
}

JavaObject Value::AsObject() const {
  if (IsNone()) return {};
  if (auto* o = std::get_if<JavaObject>(&v_)) return *o;
  CastError(kind(), "java.lang.Object");
}

std::shared_ptr<JavaProxy> Value::AsProxy() const {
  if (IsNone()) return nullptr;
  if (auto* p = std::get_if<std::shared_ptr<JavaProxy>>(&v_)) return *p;
  CastError(kind(), "java.lang.reflect.Proxy");
}

std::string Value::ToString() const {
  char buf[64];
  switch (kind()) {
    case Kind::None: return "null";
    case Kind::Bool: return std::get<bool>(v_) ? "true" : "false";
    case Kind::Int: return std::to_string(std::get<int32_t>(v_));
    case Kind::Long: return std::to_string(std::get<int64_t>(v_)) + "L";
    case Kind::Float:
      std::snprintf(buf, sizeof buf, "%gf", double(std::get<float>(v_)));
      return buf;
    case Kind::Double:
      std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(v_));
      return buf;
    case Kind::String: return "\"" + std::get<std::string>(v_) + "\"";
    case Kind::LongArray: {
      std::string out = "[";
      for (auto& x : std::get<std::vector<int64_t>>(v_)) {
        if (out.size() > 1) out += ", ";
        out += std::to_string(x);
      }
      return out + "]";
    }
    case Kind::Object: return std::get<JavaObject>(v_).className() + " object";
    case Kind::Proxy: return std::get<std::shared_ptr<JavaProxy>>(v_)->javaInterface() + " proxy";
  }
  return "?";
}

bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

std::ostream& operator<<(std::ostream& os, const Value& v) { return os << v.ToString(); }

}  // namespace platform::java
