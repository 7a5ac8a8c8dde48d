#include "platform/engine/destroy.h"

#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"

namespace platform::engine {

void Destroy(std::shared_ptr<Object> obj) { detail::Lifecycle::QueueDestroy(obj); }

void DestroyImmediate(std::shared_ptr<Object> obj) { detail::Lifecycle::DestroyNow(obj); }

void DontDestroyOnLoad(std::shared_ptr<GameObject> go) {
  if (IsNull(go)) return;
  if (go->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: \"" + go->name() + "\"");
    return;
  }
  detail::Lifecycle::MarkDontDestroyOnLoad(*go);
}

namespace detail {

std::shared_ptr<GameObject> Lifecycle::CloneTree(const std::shared_ptr<GameObject>& src,
                                                 const std::shared_ptr<Transform>& parent, std::string name) {
  // One object at a time from an explicit list (source, parent of its copy),
  // so a deep template costs no call depth; children keep their order.
  std::shared_ptr<GameObject> top;
  std::vector<std::pair<std::shared_ptr<GameObject>, std::shared_ptr<Transform>>> todo{{src, parent}};
  while (!todo.empty()) {
    auto [from, into] = std::move(todo.back());
    todo.pop_back();
    std::shared_ptr<Transform> t = std::dynamic_pointer_cast<Transform>(from->transform_->Clone());
    if (!t) {
      t = MakeObject<Transform>();
      t->CopyFrom(*from->transform_);
    }
    auto go = GameObject::CreateWithTransform(top ? from->name() : name, t);
    go->active_self_ = from->active_self_;
    go->layer_ = from->layer_;
    go->tag_ = from->tag_;
    go->set_hideFlags(from->hideFlags());
    if (into) {
      // Attach directly: the copy is inactive until it is complete.
      RemoveRoot(go.get());
      t->parent_ = into;
      into->children_.push_back(t);
    }
    go->told_active_ = false;
    for (auto& c : from->components_) {
      if (c->destroyed() || c == from->transform_) continue;
      auto copy = c->Clone();
      if (!copy) continue;
      if (auto b = std::dynamic_pointer_cast<Behaviour>(copy))
        if (auto sb = std::dynamic_pointer_cast<Behaviour>(c)) b->enabled_ = sb->enabled_;
      copy->set_hideFlags(c->hideFlags());
      go->AddComponent(copy);
    }
    auto& kids = from->transform_->children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (auto kg = (*it)->gameObject(); kg && !kg->destroyed()) todo.emplace_back(kg, t);
    if (!top) top = go;
  }
  TouchHierarchy();
  UpdateHierarchy(top);
  return top;
}

}  // namespace detail

std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& original,
                                        const std::shared_ptr<Transform>& parent, bool worldPositionStays) {
  using detail::Lifecycle;
  if (IsNull(original)) return nullptr;
  if (parent && IsNull(parent)) return nullptr;
  auto src_t = original->transform();
  // Built as an inactive root, placed, then activated in one go.
  auto copy = Lifecycle::CloneTree(original, nullptr, original->name() + "(Clone)");
  bool active = original->activeSelf();
  Lifecycle::SetActiveSilently(copy, false);
  auto t = copy->transform();
  if (parent) {
    t->SetParent(parent, false);
    if (worldPositionStays) {
      t->SetPosition(src_t->position());
      t->SetRotation(src_t->rotation());
    }
  } else {
    t->SetLocalPosition(src_t->position());
    t->SetLocalRotation(src_t->rotation());
  }
  copy->SetActive(active);
  return copy;
}

std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& original) {
  return Instantiate(original, nullptr, true);
}

}  // namespace platform::engine
