#include "platform/engine/game_object.h"

#include <functional>
#include <typeinfo>

#include "platform/engine/error.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"

namespace platform::engine {

GameObject::GameObject(PassKey, std::string name) : Object(std::move(name)) {}

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
  return CreateWithTransform(std::move(name), MakeObject<Transform>());
}

std::shared_ptr<GameObject> GameObject::CreateWithTransform(std::string name, std::shared_ptr<Transform> t) {
  if (!t || t->destroyed() || t->gameObject()) t = MakeObject<Transform>();
  auto go = MakeObject<GameObject>(PassKey{}, std::move(name));
  t->game_object_ = go;
  t->set_name(go->name());
  go->transform_ = t;
  go->components_.push_back(t);
  detail::TouchHierarchy();
  detail::Lifecycle::AddSceneObject(go);
  detail::Lifecycle::AppendRoot(go);
  go->told_active_ = true;  // active root without behaviours yet
  return go;
}

bool GameObject::activeInHierarchy() const { return !destroyed() && hierarchy_active_; }

void GameObject::SetActive(bool active) {
  if (destroyed() || active == active_self_) return;
  active_self_ = active;
  detail::TouchHierarchy();
  if (destroying_) {
    detail::Lifecycle::UpdateHierarchy(std::static_pointer_cast<GameObject>(shared_from_this()));
    return;
  }
  detail::Lifecycle::RefreshActive(std::static_pointer_cast<GameObject>(shared_from_this()));
}

std::shared_ptr<Component> GameObject::AddComponent(std::shared_ptr<Component> component) {
  if (!component || component->destroyed() || destroyed() || destroying_) return nullptr;
  if (component->gameObject()) {
    Log::Error("Cannot add a component that already belongs to \"" + component->gameObject()->name() + "\"");
    return nullptr;
  }
  auto self = std::static_pointer_cast<GameObject>(shared_from_this());
  detail::ObjectAccess::Track(component);
  detail::TouchHierarchy();

  if (auto t = std::dynamic_pointer_cast<Transform>(component)) {
    // Only a plain transform can give way to a specialised one.
    if (!transform_ || typeid(*transform_) != typeid(Transform) || typeid(*t) == typeid(Transform)) {
      Log::Error("\"" + name() + "\" already has a transform");
      return nullptr;
    }
    auto old = transform_;
    t->CopyFrom(*old);
    t->game_object_ = self;
    t->set_name(name());
    t->parent_ = old->parent_;
    t->children_ = std::move(old->children_);
    old->children_.clear();
    for (auto& c : t->children_) c->parent_ = t;
    if (auto p = t->parent())
      for (auto& c : p->children_)
        if (c == old) c = t;
    for (auto& c : components_)
      if (c == old) c = t;
    transform_ = t;
    old->game_object_.reset();
    old->MarkDestroyed();
    return t;
  }

  component->game_object_ = self;
  component->set_name(name());
  components_.push_back(component);
  if (auto b = std::dynamic_pointer_cast<Behaviour>(component)) {
    detail::Lifecycle::RegisterBehaviour(b);
    if (told_active_) detail::Lifecycle::ActivateBehaviour(b);
  }
  return component;
}

std::vector<std::shared_ptr<Component>> GameObject::components() const {
  std::vector<std::shared_ptr<Component>> out;
  for (auto& c : components_)
    if (!c->destroyed()) out.push_back(c);
  return out;
}

namespace {

bool MatchesPath(const std::shared_ptr<GameObject>& go, const std::vector<std::string_view>& segs, bool rooted) {
  auto t = go->transform();
  for (size_t i = segs.size(); i-- > 0;) {
    if (!t) return false;
    auto g = t->gameObject();
    if (!g || g->name() != segs[i]) return false;
    t = t->parent();
  }
  return !rooted || !t;
}

std::shared_ptr<GameObject> FindIn(const std::shared_ptr<GameObject>& go, const std::vector<std::string_view>& segs,
                                   bool rooted) {
  if (go->destroyed() || !go->activeSelf() || HasFlag(go->hideFlags(), HideFlags::HideInHierarchy)) return nullptr;
  if (MatchesPath(go, segs, rooted)) return go;
  for (auto& k : go->transform()->children())
    if (auto g = k->gameObject())
      if (auto f = FindIn(g, segs, rooted)) return f;
  return nullptr;
}

}  // namespace

std::shared_ptr<GameObject> GameObject::Find(std::string_view name) {
  bool rooted = !name.empty() && name.front() == '/';
  std::vector<std::string_view> segs;
  size_t pos = rooted ? 1 : 0;
  while (pos <= name.size()) {
    size_t slash = name.find('/', pos);
    auto seg = name.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    segs.push_back(seg);
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  if (segs.empty()) return nullptr;
  for (auto& r : detail::Lifecycle::Roots())
    if (auto f = FindIn(r, segs, rooted)) return f;
  return nullptr;
}

namespace {
void Notify(const GameObject& go, const std::function<void(Behaviour&)>& fn) {
  if (go.destroyed()) return;
  for (auto& c : go.components())
    if (auto b = std::dynamic_pointer_cast<Behaviour>(c))
      if (b->awake() && !b->destroyed()) Guarded([&] { fn(*b); });
}
}  // namespace

void GameObject::RaiseTriggerEnter(const std::shared_ptr<GameObject>& other) {
  Notify(*this, [&](Behaviour& b) { b.OnTriggerEnter(other); });
}

void GameObject::RaiseTriggerExit(const std::shared_ptr<GameObject>& other) {
  Notify(*this, [&](Behaviour& b) { b.OnTriggerExit(other); });
}

void GameObject::RaiseParticleSystemStopped() {
  Notify(*this, [](Behaviour& b) { b.OnParticleSystemStopped(); });
}

void GameObject::OnDestroyed() {
  if (destroying_) {
    detail::Lifecycle::ReleaseObject(*this);
  } else {
    detail::Lifecycle::DestroyTree(std::static_pointer_cast<GameObject>(shared_from_this()));
  }
}

}  // namespace platform::engine
