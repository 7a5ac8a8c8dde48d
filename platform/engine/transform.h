#pragma once
// Placement of a scene object and its place in the hierarchy. World values
// compose through the parent chain: point' = parentWorld(R * (S . p) + T).
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform::engine {

class Transform : public Component {
 public:
  Transform() = default;

  std::shared_ptr<Transform> parent() const { return parent_.lock(); }
  // Moves under `parent` (none = scene root), at the end of its children.
  // With worldPositionStays the world position, rotation and scale are kept;
  // otherwise the local values are. A parent inside this subtree, or a
  // destroyed one, is refused with an error in the log.
  virtual void SetParent(std::shared_ptr<Transform> parent, bool worldPositionStays = true);

  int childCount() const { return int(children_.size()); }
  // None when out of range.
  std::shared_ptr<Transform> GetChild(int index) const;
  const std::vector<std::shared_ptr<Transform>>& children() const { return children_; }
  // Child path "a/b/c" by names, inactive children included.
  std::shared_ptr<Transform> Find(std::string_view path) const;
  bool IsChildOf(const std::shared_ptr<Transform>& ancestor) const;
  std::shared_ptr<Transform> root() const;

  // Among the parent's children, or among the scene roots.
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  Vector3 localPosition() const { return local_position_; }
  virtual void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return local_rotation_; }
  virtual void SetLocalRotation(Quaternion q);
  Vector3 localScale() const { return local_scale_; }
  virtual void SetLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  // World scale as the product of the chain's local scales.
  Vector3 lossyScale() const;

  // Local point of this transform to world space, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(rotation()) * world;
  }

  // Copies the local placement; RectTransform extends it with its own fields.
  std::shared_ptr<Component> Clone() const override;

 protected:
  // After the parent changed (also to none); the engine then tells the
  // object's behaviours.
  virtual void OnParentChanged() {}
  virtual void OnChildrenChanged() {}
  // Copies placement from another transform (Instantiate, type change).
  virtual void CopyFrom(const Transform& other);

 private:
  // Whether `t` is this transform or lies below it.
  bool HasInSubtree(const Transform* t) const;
  friend class GameObject;
  friend struct detail::Lifecycle;
  void NotifyParentChanged();
  void NotifyChildrenChanged();

  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::one();
  std::weak_ptr<Transform> parent_;
  std::vector<std::shared_ptr<Transform>> children_;
};

}  // namespace platform::engine

#include "platform/engine/game_object.h"
