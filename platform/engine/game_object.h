#pragma once
// Scene objects: an active flag, layer, tag, a transform and components in
// order. Every live scene object is held by the scene until it is destroyed.
// Main thread only, except destroyed() / IsNull, which any thread may ask.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace platform::engine {

class GameObject : public Object {
  class PassKey {
    friend class GameObject;
    PassKey() = default;
  };

 public:
  // Use Create / CreateWith.
  GameObject(PassKey, std::string name);

  // A new active root object of the scene with a plain Transform.
  static std::shared_ptr<GameObject> Create(std::string name = "New Game Object");
  // The same with a transform of type TTransform (a Transform subclass).
  template <class TTransform>
  static std::shared_ptr<GameObject> CreateWith(std::string name) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return CreateWithTransform(std::move(name), MakeObject<TTransform>());
  }
  static std::shared_ptr<GameObject> CreateWithTransform(std::string name, std::shared_ptr<Transform> t);

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const;
  // Activation runs Awake/OnEnable of components not yet told; deactivation
  // runs OnDisable and ends the routines of the subtree.
  void SetActive(bool active);

  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  std::shared_ptr<Transform> transform() const { return transform_; }

  template <class T>
  std::shared_ptr<T> AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return std::dynamic_pointer_cast<T>(AddComponent(std::shared_ptr<Component>(MakeObject<T>())));
  }
  // Adds a component made elsewhere (a factory). On an object active in the
  // hierarchy its Awake and OnEnable run before this returns. A Transform
  // subclass replaces the plain transform. None for a destroyed object or a
  // component that already has an owner.
  std::shared_ptr<Component> AddComponent(std::shared_ptr<Component> component);

  template <class T>
  std::shared_ptr<T> GetComponent() const;
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponents() const;
  // Self first, then descendants depth-first in child order. Without
  // includeInactive, objects not active in the hierarchy are skipped.
  template <class T>
  std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const;
  // Self first, then ancestors.
  template <class T>
  std::shared_ptr<T> GetComponentInParent(bool includeInactive = false) const;

  // Live components in order, the transform first.
  std::vector<std::shared_ptr<Component>> components() const;

  // An active scene object by name (or path "a/b", "/root/child"); objects
  // hidden from the hierarchy are not found.
  static std::shared_ptr<GameObject> Find(std::string_view name);

  // Engine notifications, sent to every awake behaviour of the object.
  void RaiseTriggerEnter(const std::shared_ptr<GameObject>& other);
  void RaiseTriggerExit(const std::shared_ptr<GameObject>& other);
  void RaiseParticleSystemStopped();

  bool dontDestroyOnLoad() const { return dont_destroy_on_load_; }

 protected:
  void OnDestroyed() override;

 private:
  friend struct detail::Lifecycle;
  friend class Transform;
  friend class Behaviour;
  template <class T>
  void CollectInChildren(std::vector<std::shared_ptr<T>>& out, bool includeInactive, bool firstOnly) const;

  bool active_self_ = true;
  bool told_active_ = false;  // components were told the object is active
  // activeSelf of this object and every ancestor, kept by
  // Lifecycle::UpdateHierarchy whenever an active flag or a parent changes,
  // so asking costs no walk up a deep hierarchy.
  bool hierarchy_active_ = true;
  bool destroying_ = false;
  bool dont_destroy_on_load_ = false;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  std::shared_ptr<Transform> transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
std::shared_ptr<T> GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
  return nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> GameObject::GetComponents() const {
  std::vector<std::shared_ptr<T>> out;
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(std::move(t));
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<std::shared_ptr<T>>& out, bool includeInactive,
                                   bool firstOnly) const {
  // Depth-first, children in order, with an explicit stack: hierarchies may
  // be far deeper than the call stack.
  std::vector<const GameObject*> stack{this};
  std::vector<std::shared_ptr<GameObject>> hold;  // keeps visited objects alive
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (auto& c : go->components_) {
      if (c->destroyed()) continue;
      if (auto t = std::dynamic_pointer_cast<T>(c)) {
        out.push_back(std::move(t));
        if (firstOnly) return;
      }
    }
    if (!go->transform_) continue;
    auto kids = go->transform_->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (auto kg = (*it)->gameObject()) {
        stack.push_back(kg.get());
        hold.push_back(std::move(kg));
      }
  }
}

template <class T>
std::shared_ptr<T> GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<std::shared_ptr<T>> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<std::shared_ptr<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<std::shared_ptr<T>> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
std::shared_ptr<T> GameObject::GetComponentInParent(bool includeInactive) const {
  for (auto t = transform_; t; t = t->parent()) {
    auto go = t->gameObject();
    if (!go) break;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (auto c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::shared_ptr<T> Component::GetComponent() const {
  auto go = gameObject();
  return go ? go->GetComponent<T>() : nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> Component::GetComponents() const {
  auto go = gameObject();
  return go ? go->GetComponents<T>() : std::vector<std::shared_ptr<T>>{};
}

}  // namespace platform::engine
