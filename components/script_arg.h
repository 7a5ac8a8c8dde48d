#pragma once
// One value handed to a script callback: nothing, a flag, a number, a text,
// an engine object, or a value that only the script side can represent (a
// table, a function, ...), kept as an opaque handle made by the bridge. No
// Lua in here, so components can raise callbacks without knowing the bridge.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/engine/object.h"

namespace App {

class ScriptArg {
 public:
  // A script-side value as the bridge holds it; `kind` tells which bridge
  // made it, so a bridge only unpacks its own handles.
  struct Opaque {
    std::shared_ptr<const void> handle;
    const void* kind = nullptr;
    bool operator==(const Opaque& o) const { return handle == o.handle && kind == o.kind; }
  };
  using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string,
                             std::shared_ptr<platform::engine::Object>, Opaque>;

  ScriptArg() = default;
  ScriptArg(std::nullptr_t) {}
  ScriptArg(bool v) : value_(v) {}
  ScriptArg(int v) : value_(std::int64_t{v}) {}
  ScriptArg(std::int64_t v) : value_(v) {}
  ScriptArg(double v) : value_(v) {}
  ScriptArg(std::string v) : value_(std::move(v)) {}
  ScriptArg(const char* v) : value_(std::string(v)) {}
  template <class T>
    requires std::is_base_of_v<platform::engine::Object, T>
  ScriptArg(std::shared_ptr<T> obj) {
    if (obj) value_ = std::static_pointer_cast<platform::engine::Object>(std::move(obj));
  }
  static ScriptArg FromOpaque(std::shared_ptr<const void> handle, const void* kind) {
    ScriptArg a;
    if (handle) a.value_ = Opaque{std::move(handle), kind};
    return a;
  }

  bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
  const Value& value() const { return value_; }
  template <class T>
  const T* get() const {
    return std::get_if<T>(&value_);
  }

  friend bool operator==(const ScriptArg& a, const ScriptArg& b) { return a.value_ == b.value_; }

 private:
  Value value_;
};

}  // namespace App
