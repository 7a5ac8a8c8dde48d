#pragma once
// A bound class passed from a script as its class table, as in
// go:AddComponent(App.LuaCallbackBehaviour).
#include <memory>
#include <string>

#include "platform/lua/detail.h"

namespace platform::lua {

class Type {
 public:
  Type() = default;
  explicit Type(const detail::ClassInfo* cls) : cls_(cls) {}

  explicit operator bool() const { return cls_ != nullptr; }
  // The class bound for T itself (not a base or a derived class). Compare
  // types this way, never by their script names.
  template <class T>
  bool Is() const {
    return cls_ && cls_->typeId == detail::TypeId<T>();
  }
  // The script name, for messages.
  const std::string& name() const;
  // A class declared with component(): scripts may add it to scene objects.
  bool IsComponent() const { return cls_ && cls_->componentFactory; }
  // A new detached component of this class; none when it is no component.
  std::shared_ptr<engine::Object> CreateComponent() const;
  // The object is of this class or of a class derived from it.
  bool IsInstance(engine::Object* obj) const;
  const detail::ClassInfo* info() const { return cls_; }

  friend bool operator==(const Type& a, const Type& b) { return a.cls_ == b.cls_; }

 private:
  const detail::ClassInfo* cls_ = nullptr;
};

}  // namespace platform::lua
