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
  std::shared_ptr<Transform> t = std::dynamic_pointer_cast<Transform>(src->transform_->Clone());
  if (!t) {
    t = MakeObject<Transform>();
    t->CopyFrom(*src->transform_);
  }
  auto go = GameObject::CreateWithTransform(std::move(name), t);
  go->active_self_ = src->active_self_;
  go->layer_ = src->layer_;
  go->tag_ = src->tag_;
  go->set_hideFlags(src->hideFlags());
  if (parent) {
    // Attach directly: the copy is inactive until it is complete.
    RemoveRoot(go.get());
    t->parent_ = parent;
    parent->children_.push_back(t);
  }
  go->told_active_ = false;
  for (auto& c : src->components_) {
    if (c->destroyed() || c == src->transform_) continue;
    auto copy = c->Clone();
    if (!copy) continue;
    if (auto b = std::dynamic_pointer_cast<Behaviour>(copy))
      if (auto sb = std::dynamic_pointer_cast<Behaviour>(c)) b->enabled_ = sb->enabled_;
    copy->set_hideFlags(c->hideFlags());
    go->AddComponent(copy);
  }
  for (auto& k : src->transform_->children_)
    if (auto kg = k->gameObject(); kg && !kg->destroyed()) CloneTree(kg, t, kg->name());
  return go;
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
  Lifecycle::SetActiveSilently(*copy, false);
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
