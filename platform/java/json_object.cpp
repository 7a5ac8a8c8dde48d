#include "platform/java/json_object.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "platform/java/interop.h"

namespace platform::java {
namespace {

[[noreturn]] void JsonError(const std::string& what) {
  throw JavaException("org.json.JSONException: " + what);
}

void WriteValue(rapidjson::Writer<rapidjson::StringBuffer>& w, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Bool: w.Bool(v.AsBool()); break;
    case Value::Kind::Int: w.Int(v.AsInt()); break;
    case Value::Kind::Long: w.Int64(v.AsLong()); break;
    case Value::Kind::Double: {
      // Integral doubles print without a fraction, as JSONObject does.
      double d = v.AsDouble();
      if (d == std::trunc(d) && std::fabs(d) < 9.2e18) w.Int64(int64_t(d));
      else w.Double(d);
      break;
    }
    case Value::Kind::String: {
      auto s = v.AsString();
      w.String(s.data(), rapidjson::SizeType(s.size()));
      break;
    }
    default: w.Null(); break;
  }
}

}  // namespace

JsonObject::JsonObject() : JavaInstance(kJsonObjectClass) {}

Value JsonObject::Call(const std::string& method, const Args& args) {
  if (method == "put") return Put(args);
  if (method == "toString" && args.empty()) return ToJson();
  if (method == "length" && args.empty()) {
    std::lock_guard<std::mutex> g(lock_);
    return int32_t(members_.size());
  }
  return JavaInstance::Call(method, args);
}

Value JsonObject::Put(const Args& args) {
  ExpectArgCount(args, 2, std::string(kJsonObjectClass) + ".put");
  if (args[0].kind() != Value::Kind::String && !args[0].IsNone())
    throw JavaException("java.lang.NoSuchMethodError: " + std::string(kJsonObjectClass) +
                        ".put needs a String name, not " + std::string(KindName(args[0].kind())));
  auto name = args[0].AsOptString();
  if (!name) JsonError("Names must be non-null");
  Value value = args[1];
  switch (value.kind()) {
    case Value::Kind::None:
      break;  // put(name, null) removes the name
    case Value::Kind::Bool:
    case Value::Kind::Int:
    case Value::Kind::Long:
    case Value::Kind::String:
      break;
    case Value::Kind::Float:
    case Value::Kind::Double: {
      double d = value.AsDouble();  // a float widens, as Java picks put(String, double)
      if (std::isnan(d)) JsonError("Forbidden numeric value: NaN");
      if (std::isinf(d)) JsonError(d > 0 ? "Forbidden numeric value: Infinity" : "Forbidden numeric value: -Infinity");
      value = Value(d);
      break;
    }
    default:
      JsonError("unsupported value of type " + std::string(KindName(value.kind())) + " for " + *name);
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    auto it = members_.begin();
    while (it != members_.end() && it->first != *name) ++it;
    if (value.IsNone()) {
      if (it != members_.end()) members_.erase(it);
    } else if (it != members_.end()) {
      it->second = std::move(value);
    } else {
      members_.emplace_back(*name, std::move(value));
    }
  }
  return Self();
}

std::string JsonObject::ToJson() const {
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  w.StartObject();
  for (auto& [k, v] : Members()) {
    w.Key(k.data(), rapidjson::SizeType(k.size()));
    WriteValue(w, v);
  }
  w.EndObject();
  return std::string(buf.GetString(), buf.GetSize());
}

std::vector<std::pair<std::string, Value>> JsonObject::Members() const {
  std::lock_guard<std::mutex> g(lock_);
  return members_;
}

void RegisterJsonObject() {
  auto cls = std::make_shared<JavaClassImpl>();
  cls->Constructor([] { return std::make_shared<JsonObject>(); });
  JavaRegistry::Register(kJsonObjectClass, std::move(cls));
}

}  // namespace platform::java
