#pragma once
// Conv<T>, the conversion of one C++ type across the bridge: Match gives 0
// (no fit), 1 (a conversion) or 2 (exact), which ranks overloads; Get reads
// an argument (throws ConvertError), Push pushes one value, Name names the
// type in messages. This file holds the primary template, the error, and
// bound classes, which travel as userdata boxes (PushShared, PushCopy).
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/object.h"
#include "platform/lua/detail.h"

namespace platform::lua {

template <class T>
struct Conv {
  static constexpr bool builtin = false;
};

// A value that does not fit: what Get throws (the dispatcher adds the member
// and the argument to the message).
struct ConvertError : std::runtime_error {
  explicit ConvertError(const std::string& reason) : std::runtime_error(reason) {}
  int index = -1;  // parameter position, self included
};

// "string expected, got number" for the value at idx.
inline std::string Expected(lua_State* L, int idx, const std::string& what) {
  return what + " expected, got " + detail::TypeNameAt(L, idx);
}

namespace detail {

template <class T>
concept Builtin = Conv<T>::builtin;
template <class T>
concept BoundClass = std::is_class_v<T> && !Builtin<T>;

template <class T>
struct ClassConv {
  using U = std::remove_cv_t<T>;
  static const ClassInfo* Info(lua_State* L) { return State::From(L)->Find(TypeId<U>()); }
  static int Match(lua_State* L, int idx) {
    Box* b = ToBox(L, idx);
    if (!b) return 0;
    const ClassInfo* ci = Info(L);
    if (!ci) return 0;
    int dist = 0;
    if (!Upcast(b->cls, b->ptr, ci, &dist)) return 0;
    return dist == 0 ? 2 : 1;
  }
  static U* TryGet(lua_State* L, int idx, Box** box = nullptr) {
    Box* b = ToBox(L, idx);
    if (!b) return nullptr;
    const ClassInfo* ci = Info(L);
    if (!ci) return nullptr;
    if (box) *box = b;
    return static_cast<U*>(Upcast(b->cls, b->ptr, ci));
  }
  static U* Get(lua_State* L, int idx) {
    if (U* p = TryGet(L, idx)) return p;
    throw ConvertError(Expected(L, idx, Name(L)));
  }
  static std::string Name(lua_State* L) { return ClassNameOf(L, TypeId<U>(), typeid(U)); }
};

template <class T>
concept SharedFromThis = requires(T& t) { t.shared_from_this(); };

}  // namespace detail

// Bound objects.

// Pushes a shared object as its most derived bound class; identical objects
// give the identical userdata.
template <class T>
void PushShared(lua_State* L, const std::shared_ptr<T>& p) {
  using U = std::remove_cv_t<T>;
  if (!p) {
    lua_pushnil(L);
    return;
  }
  const detail::State* st = detail::State::From(L);
  const detail::ClassInfo* cls = st->Find(detail::TypeId<U>());
  U* raw = const_cast<U*>(p.get());
  void* ptr = raw;
  const void* identity = raw;
  if constexpr (std::is_polymorphic_v<U>) {
    void* most = dynamic_cast<void*>(raw);
    identity = most;
    const std::type_info& dyn = typeid(*raw);
    if (dyn != typeid(U)) {
      engine::Object* obj = nullptr;
      if constexpr (std::is_base_of_v<engine::Object, U>) obj = static_cast<engine::Object*>(raw);
      auto r = detail::ResolveDynamic(L, cls, raw, dyn, most, obj);
      cls = r.cls;
      ptr = r.ptr;
    }
  }
  if (!cls) detail::ThrowUnbound(typeid(U));
  detail::PushBox(L, cls, ptr, std::shared_ptr<void>(std::const_pointer_cast<U>(p)), identity);
}

// Pushes a copy of a bound value (vectors, colours).
template <class T>
void PushCopy(lua_State* L, T value) {
  const detail::ClassInfo* cls = detail::State::From(L)->Find(detail::TypeId<T>());
  if (!cls) detail::ThrowUnbound(typeid(T));
  auto p = std::make_shared<T>(std::move(value));
  void* ptr = p.get();
  detail::PushBox(L, cls, ptr, std::shared_ptr<void>(std::move(p)), nullptr);
}

namespace detail {

template <class R>
void PushResult(lua_State* L, R&& r);

}  // namespace detail

}  // namespace platform::lua
