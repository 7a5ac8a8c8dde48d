/*
 * Keeps the parent and child links and the local placement of scene objects, and derives world
 * values from them on demand by walking the parent chain. A parent owns its children through
 * shared pointers, while a child only holds a weak link back; an object without a parent stands in
 * the scene root list instead. Changes to links or placement call TouchHierarchy. Reparenting
 * updates the links first, then the placement, and only then tells behaviours and refreshes the
 * active state.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/engine/error.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"

namespace platform::engine {
namespace {

// A zero scale on an axis has no inverse; 0 is used there so that no infinity or NaN gets into a
// placement.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

Vector3 Divide(Vector3 a, Vector3 b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }

// Needs a transform already owned by a shared_ptr; on any other, shared_from_this throws. The
// const cast lets const queries hand out ordinary pointers.
std::shared_ptr<Transform> SelfOf(const Transform* t) {
  return std::const_pointer_cast<Transform>(std::static_pointer_cast<const Transform>(t->shared_from_this()));
}

// Skips behaviours that are not awake yet, and gives each call its own Guarded.
void TellBehaviours(const std::shared_ptr<GameObject>& go, void (Behaviour::*fn)()) {
  if (!go) return;
  for (auto& c : go->components())
    if (auto b = std::dynamic_pointer_cast<Behaviour>(c))
      if (b->awake()) Guarded([&] { ((*b).*fn)(); });
}

}  // namespace

bool Transform::HasInSubtree(const Transform* t) const {
  // Walks up from `t` and through this subtree in turns, so the answer
  // costs the smaller of t's depth and this subtree's size.
  std::shared_ptr<const Transform> up = t ? SelfOf(t) : nullptr;
  std::vector<const Transform*> down{this};
  for (;;) {
    // The chain above `t` ended without meeting this transform; a null `t` ends here at once.
    if (!up) return false;
    if (up.get() == this) return true;
    up = up->parent();
    // The whole subtree was visited without meeting `t`.
    if (down.empty()) return false;
    const Transform* d = down.back();
    down.pop_back();
    if (d == t) return true;
    for (auto& c : d->children_) down.push_back(c.get());
  }
}

std::shared_ptr<Transform> Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[index];
}

// Empty segments are skipped, so "a//b" finds the same as "a/b". Each segment takes the first live
// child of that name and does not go back: with two children "a", only the first is searched for
// "b".
std::shared_ptr<Transform> Transform::Find(std::string_view path) const {
  auto cur = SelfOf(this);
  size_t pos = 0;
  while (cur && pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string_view seg = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (!seg.empty()) {
      std::shared_ptr<Transform> next;
      for (auto& c : cur->children_) {
        auto go = c->gameObject();
        if (go && !go->destroyed() && go->name() == seg) {
          next = c;
          break;
        }
      }
      cur = next;
    }
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  // Still at the start means that no segment named a child: an empty path gives this transform,
  // but "/" gives none.
  if (cur.get() == this) return path.empty() ? cur : nullptr;
  return cur;
}

// The walk starts at this transform itself, so it counts as its own child.
bool Transform::IsChildOf(const std::shared_ptr<Transform>& ancestor) const {
  if (!ancestor) return false;
  for (auto t = SelfOf(this); t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

std::shared_ptr<Transform> Transform::root() const {
  auto t = SelfOf(this);
  while (auto p = t->parent()) t = p;
  return t;
}

void Transform::SetParent(std::shared_ptr<Transform> parent, bool worldPositionStays) {
  auto go = gameObject();
  if (!go || go->destroyed() || go->destroying_) return;
  auto self = SelfOf(this);
  auto old = this->parent();
  if (parent == old) return;
  if (parent) {
    auto pgo = parent->gameObject();
    if (parent->destroyed() || !pgo || pgo->destroyed() || pgo->destroying_) {
      Log::Error("Cannot set the parent of \"" + go->name() + "\" to a destroyed object");
      return;
    }
    if (HasInSubtree(parent.get())) {
      Log::Error("Cannot set the parent of \"" + go->name() + "\" to itself or one of its children");
      return;
    }
  }
  detail::TouchHierarchy();
  // Only a move that keeps the world placement needs it (a walk up the
  // old parents).
  Vector3 world_pos, world_scale;
  Quaternion world_rot;
  // Must be read before the links change, since these walk the current parent chain.
  if (worldPositionStays) {
    world_pos = position();
    world_rot = rotation();
    world_scale = lossyScale();
  }

  // An object is in exactly one list, its parent's children or the scene roots, so it leaves the
  // one before it joins the other.
  if (old)
    std::erase(old->children_, self);
  else
    detail::Lifecycle::RemoveRoot(go.get());
  parent_ = parent;
  if (parent)
    parent->children_.push_back(self);
  else
    detail::Lifecycle::AppendRoot(go);

  if (worldPositionStays) {
    if (parent) {
      // The world point is expressed in the new parent's space: world x 10 under an unrotated
      // parent at x 4 with scale 2 becomes local x 3.
      local_position_ = parent->InverseTransformPoint(world_pos);
      local_rotation_ = Quaternion::Inverse(parent->rotation()) * world_rot;
      local_scale_ = Divide(world_scale, parent->lossyScale());
    } else {
      local_position_ = world_pos;
      local_rotation_ = world_rot;
      local_scale_ = world_scale;
    }
  }
  // Handlers run once links and placement are final, so they see the finished move: first the
  // moved subtree, then the old parent, then the new one.
  NotifyParentChanged();
  if (old) old->NotifyChildrenChanged();
  if (parent) parent->NotifyChildrenChanged();
  detail::Lifecycle::RefreshActive(go);
}

void Transform::NotifyParentChanged() {
  Guarded([&] { OnParentChanged(); });
  // Collected before any handler runs; the list holds the objects, so a handler may reparent or
  // drop some without upsetting the loop.
  std::vector<std::shared_ptr<GameObject>> list;
  if (auto go = gameObject()) detail::Lifecycle::Subtree(go, list);
  for (auto& g : list) TellBehaviours(g, &Behaviour::OnTransformParentChanged);
}

void Transform::NotifyChildrenChanged() {
  Guarded([&] { OnChildrenChanged(); });
  TellBehaviours(gameObject(), &Behaviour::OnTransformChildrenChanged);
}

int Transform::GetSiblingIndex() const {
  if (auto p = parent()) {
    for (size_t i = 0; i < p->children_.size(); ++i)
      if (p->children_[i].get() == this) return int(i);
    return 0;
  }
  auto go = gameObject();
  int i = go ? detail::Lifecycle::RootIndex(go.get()) : -1;
  return i < 0 ? 0 : i;
}

void Transform::SetSiblingIndex(int index) {
  detail::TouchHierarchy();
  auto p = parent();
  if (!p) {
    if (auto go = gameObject()) detail::Lifecycle::MoveRoot(go.get(), index);
    return;
  }
  auto self = SelfOf(this);
  auto& kids = p->children_;
  auto it = std::find(kids.begin(), kids.end(), self);
  if (it == kids.end()) return;
  int from = int(it - kids.begin());
  index = std::clamp(index, 0, int(kids.size()) - 1);
  if (index == from) return;
  // `self` keeps the transform alive while it is out of the list. The index counts positions after
  // the removal: moving A to 2 in A B C D gives B C D, then B C A D.
  kids.erase(it);
  kids.insert(kids.begin() + index, self);
  p->NotifyChildrenChanged();
}

void Transform::SetAsLastSibling() {
  if (auto p = parent())
    SetSiblingIndex(int(p->children_.size()) - 1);
  else
    SetSiblingIndex(int(detail::Lifecycle::Roots().size()) - 1);
}

void Transform::SetLocalPosition(Vector3 p) {
  local_position_ = p;
  detail::TouchHierarchy();
}
void Transform::SetLocalRotation(Quaternion q) {
  local_rotation_ = q;
  detail::TouchHierarchy();
}
void Transform::SetLocalScale(Vector3 s) {
  local_scale_ = s;
  detail::TouchHierarchy();
}

// World-space math walks the parent chain in loops, in the same order of
// operations as the nested definitions, so deep hierarchies cost no stack.
namespace {

// `t`'s ancestors (t itself not included), held while the math runs. They
// sit on the stack up to an ordinary depth, so world-space math allocates
// nothing per frame.
class AncestorsRootFirst {
 public:
  explicit AncestorsRootFirst(const Transform& t) {
    // The next ancestor is fetched before `p` is moved from, as Push leaves `p` empty.
    for (auto p = t.parent(); p;) {
      auto next = p->parent();
      Push(std::move(p));
      p = std::move(next);
    }
  }
  bool empty() const { return n_ == 0; }
  size_t size() const { return n_; }
  // 0 is the root.
  const Transform& operator[](size_t i) const {
    // Ancestors are stored nearest first, so the index is mirrored: with three of them, index 0
    // reads slot 2, the root.
    const size_t k = n_ - 1 - i;
    return deep_.empty() ? *near_[k] : *deep_[k];
  }

 private:
  static constexpr size_t kNear = 16;
  void Push(std::shared_ptr<Transform> p) {
    if (n_ < kNear) {
      near_[n_++] = std::move(p);
      return;
    }
    // The 17th ancestor moves the first 16 over, so from then on the vector holds the whole chain
    // and indexing needs to look in one place only.
    if (deep_.empty()) deep_.assign(std::make_move_iterator(near_.begin()), std::make_move_iterator(near_.end()));
    deep_.push_back(std::move(p));
    ++n_;
  }
  std::array<std::shared_ptr<Transform>, kNear> near_;
  std::vector<std::shared_ptr<Transform>> deep_;
  size_t n_ = 0;
};

}  // namespace

Vector3 Transform::position() const {
  auto p = parent();
  return p ? p->TransformPoint(local_position_) : local_position_;
}

void Transform::SetPosition(Vector3 world) {
  auto p = parent();
  // Goes through the virtual local setter, so a subclass override also sees world-space moves.
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  AncestorsRootFirst up(*this);
  if (up.empty()) return local_rotation_;
  Quaternion q = up[0].local_rotation_;
  for (size_t i = 1; i < up.size(); ++i) q = q * up[i].local_rotation_;
  return q * local_rotation_;
}

void Transform::SetRotation(Quaternion world) {
  auto p = parent();
  // The world rotation is parent * local, so the parent's inverse has to be multiplied from the
  // left.
  SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
  AncestorsRootFirst up(*this);
  if (up.empty()) return local_scale_;
  Vector3 s = up[0].local_scale_;
  // Multiplied axis by axis with rotations left out, so the skew from a rotated child under an
  // uneven scale does not show.
  for (size_t i = 1; i < up.size(); ++i) s = Vector3::Scale(s, up[i].local_scale_);
  return Vector3::Scale(s, local_scale_);
}

// Applies scale, rotation, then translation at each level, from this transform up to the root.
// Without rotation, local x 3 at scale 2 and position 1 gives 7; a parent at 10 with scale 1 makes
// it 17.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 v = local_rotation_ * Vector3::Scale(local_scale_, local) + local_position_;
  for (auto p = parent(); p; p = p->parent()) v = p->local_rotation_ * Vector3::Scale(p->local_scale_, v) + p->local_position_;
  return v;
}

// Undoes TransformPoint in reverse, from the root down: 17 less 10 is 7, less 1 is 6, divided by 2
// is 3. An axis with zero scale comes back as 0, whatever went in.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 v = world;
  AncestorsRootFirst up(*this);
  for (size_t i = 0; i < up.size(); ++i)
    v = Divide(Quaternion::Inverse(up[i].local_rotation_) * (v - up[i].local_position_), up[i].local_scale_);
  return Divide(Quaternion::Inverse(local_rotation_) * (v - local_position_), local_scale_);
}

void Transform::CopyFrom(const Transform& other) {
  detail::TouchHierarchy();
  local_position_ = other.local_position_;
  local_rotation_ = other.local_rotation_;
  local_scale_ = other.local_scale_;
}

// Copies placement only; the clone starts with no parent and no children.
std::shared_ptr<Component> Transform::Clone() const {
  auto t = MakeObject<Transform>();
  t->CopyFrom(*this);
  return t;
}

}  // namespace platform::engine
