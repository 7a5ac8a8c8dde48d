#pragma once
// The simulated org.json.JSONObject: the constructor without arguments,
// "put" (String name; boolean, int, long, double or String value, null
// removing the name; returns the object), "length" and "toString" (compact
// JSON, members in the order first put).
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/java/java_registry.h"

namespace platform::java {

inline constexpr const char* kJsonObjectClass = "org.json.JSONObject";

class JsonObject : public JavaInstance {
 public:
  JsonObject();
  Value Call(const std::string& method, const Args& args) override;
  std::string ToJson() const;
  // Members as put, in order.
  std::vector<std::pair<std::string, Value>> Members() const;

 private:
  Value Put(const Args& args);

  mutable std::mutex lock_;
  std::vector<std::pair<std::string, Value>> members_;
};

void RegisterJsonObject();

}  // namespace platform::java
