#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefab.h"
#include "platform/engine/transform.h"
#include "platform/face/wrap_engine.h"

namespace platform::face {

using namespace platform::lua;

namespace {

using engine::Behaviour;
using engine::Component;
using engine::GameObject;
using engine::Object;
using engine::Transform;
using ComponentList = std::vector<std::shared_ptr<Component>>;

std::shared_ptr<Component> AddComponentOf(GameObject& go, const Type& type) {
  if (!type.IsComponent()) throw std::runtime_error("'" + type.name() + "' cannot be added as a component");
  auto comp = std::dynamic_pointer_cast<Component>(type.CreateComponent());
  if (!comp) throw std::runtime_error("'" + type.name() + "' is not a component");
  return go.AddComponent(std::move(comp));
}

std::shared_ptr<Component> GetComponentOf(const GameObject& go, const Type& type) {
  for (auto& c : go.components())
    if (!c->destroyed() && type.IsInstance(c.get())) return c;
  return nullptr;
}

ComponentList ComponentsInChildren(const GameObject& go, const Type& type, bool includeInactive) {
  ComponentList out;
  for (auto& c : go.GetComponentsInChildren<Component>(includeInactive))
    if (type.IsInstance(c.get())) out.push_back(c);
  return out;
}

std::shared_ptr<GameObject> InstantiatePrefab(const std::shared_ptr<engine::PrefabAsset>& prefab,
                                              const std::shared_ptr<Transform>& parent) {
  if (engine::IsNull(prefab)) throw std::runtime_error("The Object you want to instantiate is null.");
  return prefab->Instantiate(parent);
}

}  // namespace

void WrapEngineObjects(Registry& r) {
  r.cls<Object>("OstrelEngine.Object")
      .summary("Base of every engine object: name, identity and destruction.")
      .prop("name", &Object::name, &Object::set_name)
      .method("GetInstanceID", &Object::GetInstanceID)
      .staticMethod("Destroy", [](std::shared_ptr<Object> o) {
        if (o) engine::Destroy(std::move(o));
      })
      .staticMethod("DestroyImmediate", [](std::shared_ptr<Object> o) {
        if (o) engine::DestroyImmediate(std::move(o));
      })
      .staticMethod(
          "Instantiate", [](const std::shared_ptr<GameObject>& original) { return engine::Instantiate(original); },
          [](const std::shared_ptr<GameObject>& original, const std::shared_ptr<Transform>& parent) {
            return engine::Instantiate(original, parent);
          },
          [](const std::shared_ptr<engine::PrefabAsset>& prefab) { return InstantiatePrefab(prefab, nullptr); },
          [](const std::shared_ptr<engine::PrefabAsset>& prefab, const std::shared_ptr<Transform>& parent) {
            return InstantiatePrefab(prefab, parent);
          });

  r.cls<GameObject>("OstrelEngine.GameObject")
      .base<Object>()
      .constructor([] { return GameObject::Create(); },
                   [](std::string name) { return GameObject::Create(std::move(name)); })
      .prop("activeSelf", &GameObject::activeSelf)
      .prop("activeInHierarchy", &GameObject::activeInHierarchy)
      .method("SetActive", &GameObject::SetActive)
      .prop("transform", &GameObject::transform)
      .method("AddComponent", &AddComponentOf)
      .method("GetComponent", &GetComponentOf)
      .method(
          "GetComponentsInChildren",
          [](const GameObject& go, const Type& type) { return ComponentsInChildren(go, type, false); },
          [](const GameObject& go, const Type& type, bool includeInactive) {
            return ComponentsInChildren(go, type, includeInactive);
          })
      .staticMethod("Find", [](std::string_view name) { return GameObject::Find(name); });

  r.cls<Component>("OstrelEngine.Component")
      .summary("Base of everything attached to a scene object.")
      .base<Object>()
      .prop("gameObject", &Component::gameObject)
      .prop("transform", &Component::transform);

  r.cls<Behaviour>("OstrelEngine.Behaviour")
      .summary("A component that can be enabled and disabled.")
      .base<Component>()
      .prop("enabled", &Behaviour::enabled, &Behaviour::set_enabled);

  r.cls<Transform>("OstrelEngine.Transform")
      .summary("The placement of a scene object and its place in the hierarchy.")
      .base<Component>()
      .prop("parent", &Transform::parent,
            [](Transform& t, std::shared_ptr<Transform> p) { t.SetParent(std::move(p)); })
      .method(
          "SetParent", [](Transform& t, std::shared_ptr<Transform> p) { t.SetParent(std::move(p)); },
          [](Transform& t, std::shared_ptr<Transform> p, bool worldPositionStays) {
            t.SetParent(std::move(p), worldPositionStays);
          })
      .prop("childCount", &Transform::childCount)
      .method("GetChild", &Transform::GetChild)
      .method("Find", [](const Transform& t, std::string_view path) { return t.Find(path); })
      .prop("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .prop("position", &Transform::position, &Transform::SetPosition)
      .prop("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
      .prop("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

}  // namespace platform::face
