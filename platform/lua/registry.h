#pragma once
// The binding layer: one declarative line per script-facing member.
//
//   r.cls<TimerManager>("App.TimerManager")
//       .prop("Instance", &TimerManager::Instance, &TimerManager::SetInstance)
//       .method("Loop", &TimerManager::Loop);
//
// Overloads are given together: .method("Encrypt", f1, f2, f3). Install
// checks that no two script-facing names collide.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/object.h"
#include "platform/lua/callable.h"
#include "platform/lua/convert.h"
#include "platform/lua/detail.h"
#include "platform/lua/env.h"

namespace platform::lua {

// Colliding names or a base class that was never declared.
class RegistryError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace detail {

// An event reached through a member data pointer, a static object, or a
// function returning it.
template <class T, class G>
struct EventAccessImpl final : EventAccess {
  G get;
  explicit EventAccessImpl(G g) : get(std::move(g)) {}
  auto& Of(void* target) const {
    if constexpr (std::is_member_object_pointer_v<G>)
      return static_cast<T*>(target)->*get;
    else if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>)
      return *get;
    else if constexpr (std::is_invocable_v<const G&, T&>)
      return get(*static_cast<T*>(target));
    else
      return get();
  }
  void Add(lua_State* L, void* target, int idx) const override {
    auto& ev = Of(target);
    using H = typename std::remove_reference_t<decltype(ev)>::Handler;
    ev.Add(Get<H>(L, idx));
  }
  void Remove(lua_State* L, void* target, int idx) const override {
    auto& ev = Of(target);
    using H = typename std::remove_reference_t<decltype(ev)>::Handler;
    ev.Remove(Get<H>(L, idx));
  }
  std::string Handler(lua_State* L) const override {
    using Ev = std::remove_cvref_t<decltype(std::declval<const EventAccessImpl&>().Of(nullptr))>;
    return HandlerSignature<typename Ev::Handler>::Get(L);
  }
};

template <class G>
constexpr bool IsStaticEvent() {
  if constexpr (std::is_member_object_pointer_v<G>)
    return false;
  else if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>)
    return true;
  else
    return SigArity<typename Sig<G>::type>::value == 0;
}

// A getter without parameters is static; a member function or a callable
// taking the object is an instance getter.
template <class G>
constexpr bool IsStaticGetter() {
  if constexpr (std::is_member_function_pointer_v<G>)
    return false;
  else
    return SigArity<typename Sig<G>::type>::value == 0;
}

template <class F>
constexpr bool IsRaw() {
  return std::is_convertible_v<F, lua_CFunction> && !std::is_class_v<F>;
}

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(detail::ClassInfo* cls) : cls_(cls) {}

  // The class's one-line summary in the script reference (korvane api).
  // Given where the class is first bound; a later declaration keeps it.
  ClassBuilder& summary(std::string text) {
    if (cls_->summary.empty()) cls_->summary = std::move(text);
    return *this;
  }

  // Instance methods: member function pointers, or callables taking the
  // object first. A lua_CFunction is called as is, self checked.
  template <class... F>
  ClassBuilder& method(std::string name, F... fs) {
    auto* m = Add(std::move(name), detail::MemberKind::Method, false);
    (AddInstance(m, std::move(fs)), ...);
    return *this;
  }
  template <class... F>
  ClassBuilder& staticMethod(std::string name, F... fs) {
    auto* m = Add(std::move(name), detail::MemberKind::Method, true);
    (AddStatic(m, std::move(fs)), ...);
    return *this;
  }
  // A getter without parameters makes a static property, one taking the
  // object an instance property. Without setter the property is read-only.
  template <class G>
  ClassBuilder& prop(std::string name, G getter) {
    MakeProp(std::move(name), std::move(getter));
    return *this;
  }
  template <class G, class S>
  ClassBuilder& prop(std::string name, G getter, S setter) {
    auto* m = MakeProp(std::move(name), std::move(getter));
    if constexpr (detail::IsStaticGetter<G>())
      m->setter = detail::MakeStatic(std::move(setter));
    else
      m->setter = detail::MakeInstance<T>(std::move(setter));
    return *this;
  }
  // A data member (&T::x) or a static variable (&T::y); const is read-only.
  template <class M>
  ClassBuilder& field(std::string name, M ptr) {
    if constexpr (std::is_member_object_pointer_v<M>) {
      using V = std::remove_reference_t<decltype(std::declval<T&>().*ptr)>;
      auto* m = Add(std::move(name), detail::MemberKind::Property, false);
      m->isField = true;
      m->getter = detail::MakeInstance<T>([ptr](T& self) -> const V& { return self.*ptr; });
      if constexpr (!std::is_const_v<V>)
        m->setter = detail::MakeInstance<T>([ptr](T& self, std::remove_const_t<V> v) { self.*ptr = std::move(v); });
    } else {
      static_assert(std::is_pointer_v<M>, "field takes &T::member or &T::staticMember");
      using V = std::remove_pointer_t<M>;
      auto* m = Add(std::move(name), detail::MemberKind::Property, true);
      m->isField = true;
      m->getter = detail::MakeStatic([ptr]() -> const V& { return *ptr; });
      if constexpr (!std::is_const_v<V>)
        m->setter = detail::MakeStatic([ptr](std::remove_const_t<V> v) { *ptr = std::move(v); });
    }
    return *this;
  }
  // A multicast event with Add(Handler) and Remove(Handler): a data member,
  // a static object, or a function returning it. Scripts use ev:Add(f) and
  // ev:Remove(f).
  template <class E>
  ClassBuilder& event(std::string name, E ev) {
    constexpr bool isStatic = detail::IsStaticEvent<E>();
    auto* m = Add(std::move(name), detail::MemberKind::Event, isStatic);
    m->event = std::make_unique<detail::EventAccessImpl<T, E>>(std::move(ev));
    return *this;
  }
  // Constructor T(A...): the class table is called, App.X(a, b).
  template <class... A>
  ClassBuilder& ctor() {
    auto fn = [](A... a) -> std::shared_ptr<T> {
      if constexpr (std::is_base_of_v<engine::Object, T>)
        return engine::MakeObject<T>(std::forward<A>(a)...);
      else
        return std::make_shared<T>(std::forward<A>(a)...);
    };
    Ctor()->overloads.push_back(detail::MakeStatic(std::move(fn)));
    return *this;
  }
  // Constructors as factories returning a shared T (or a T copy).
  template <class... F>
  ClassBuilder& constructor(F... fs) {
    auto* m = Ctor();
    (m->overloads.push_back(detail::MakeStatic(std::move(fs))), ...);
    return *this;
  }
  // Lua metamethods such as "__add", "__eq", "__tostring"; inherited.
  template <class... F>
  ClassBuilder& metamethod(std::string name, F... fs) {
    auto* m = Add(std::move(name), detail::MemberKind::Meta, true);
    (AddStatic(m, std::move(fs)), ...);
    return *this;
  }
  // A base class (declared in the same registry): the derived table sees its
  // members and a derived object passes where the base is expected.
  template <class B>
  ClassBuilder& base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    cls_->bases.push_back({detail::TypeId<B>(), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
    return *this;
  }
  // Scripts may add this class to scene objects (GameObject:AddComponent(T)).
  ClassBuilder& component() {
    static_assert(std::is_base_of_v<engine::Object, T> && std::is_default_constructible_v<T>);
    cls_->componentFactory = [] { return std::static_pointer_cast<engine::Object>(engine::MakeObject<T>()); };
    return *this;
  }
  // The last member also works on a destroyed engine object (IsNull).
  ClassBuilder& allowDestroyed() {
    if (last_) last_->allowDestroyed = true;
    return *this;
  }

 private:
  detail::MemberInfo* Add(std::string name, detail::MemberKind kind, bool isStatic) {
    auto m = std::make_unique<detail::MemberInfo>();
    m->fullName = cls_->fullName + "." + name;
    m->name = std::move(name);
    m->owner = cls_;
    m->kind = kind;
    m->isStatic = isStatic;
    last_ = m.get();
    cls_->members.push_back(std::move(m));
    return last_;
  }
  detail::MemberInfo* Ctor() {
    if (!cls_->ctor) {
      cls_->ctor = std::make_unique<detail::MemberInfo>();
      cls_->ctor->name = "constructor";
      cls_->ctor->fullName = cls_->fullName;
      cls_->ctor->owner = cls_;
      cls_->ctor->kind = detail::MemberKind::Constructor;
      cls_->ctor->isStatic = true;
    }
    return cls_->ctor.get();
  }
  template <class F>
  void AddInstance(detail::MemberInfo* m, F f) {
    if constexpr (detail::IsRaw<F>())
      m->raw = f;
    else
      m->overloads.push_back(detail::MakeInstance<T>(std::move(f)));
  }
  template <class F>
  void AddStatic(detail::MemberInfo* m, F f) {
    if constexpr (detail::IsRaw<F>())
      m->raw = f;
    else
      m->overloads.push_back(detail::MakeStatic(std::move(f)));
  }
  template <class G>
  detail::MemberInfo* MakeProp(std::string name, G getter) {
    constexpr bool isStatic = detail::IsStaticGetter<G>();
    auto* m = Add(std::move(name), detail::MemberKind::Property, isStatic);
    if constexpr (isStatic)
      m->getter = detail::MakeStatic(std::move(getter));
    else
      m->getter = detail::MakeInstance<T>(std::move(getter));
    return m;
  }

  detail::ClassInfo* cls_;
  detail::MemberInfo* last_ = nullptr;
};

template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(detail::ClassInfo* cls) : cls_(cls) {}
  EnumBuilder& summary(std::string text) {
    if (cls_->summary.empty()) cls_->summary = std::move(text);
    return *this;
  }
  EnumBuilder& value(std::string name, E v) {
    cls_->enumValues.emplace_back(std::move(name), static_cast<lua_Integer>(v));
    return *this;
  }

 private:
  detail::ClassInfo* cls_;
};

class Registry {
 public:
  Registry();

  // Declaring the same class again under the same name adds members to it.
  template <class T>
  ClassBuilder<T> cls(const std::string& fullName) {
    auto* c = data_->Declare(typeid(T), detail::TypeId<T>(), fullName, false);
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      c->toObject = [](const void* p) -> const engine::Object* {
        return static_cast<const engine::Object*>(static_cast<const T*>(p));
      };
      c->fromObject = [](engine::Object* o) -> void* { return static_cast<void*>(dynamic_cast<T*>(o)); };
    }
    return ClassBuilder<T>(c);
  }
  // An enumeration: a table of integers.
  template <class E>
  EnumBuilder<E> enumeration(const std::string& fullName) {
    static_assert(std::is_enum_v<E>);
    return EnumBuilder<E>(data_->Declare(typeid(E), detail::TypeId<E>(), fullName, true));
  }

  // Every name problem, empty when the declarations are sound.
  std::vector<std::string> Problems() const;
  // Creates the global tables in the environment (once per environment);
  // throws RegistryError listing every collision.
  void Install(Env& env) const;

  // The script reference as Markdown (docs/script-api.md): one "## Name"
  // heading per class in name order, its summary, then one list line per
  // member, each beginning with the member's name in backticks. Installs
  // the declarations in an environment of its own; throws RegistryError
  // like Install.
  std::string Reference() const;

 private:
  std::shared_ptr<detail::RegistryData> data_;
};

}  // namespace platform::lua
