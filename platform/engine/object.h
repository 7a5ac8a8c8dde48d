#pragma once
// Base of every engine object. Objects are owned by shared handles; destroying
// one only marks it, so a holder never sees freed memory and "is null" holds.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::engine {

enum class HideFlags : uint32_t {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = 52,
  HideAndDontSave = 61,
};
inline HideFlags operator|(HideFlags a, HideFlags b) {
  return HideFlags(uint32_t(a) | uint32_t(b));
}
inline bool HasFlag(HideFlags set, HideFlags f) { return (uint32_t(set) & uint32_t(f)) == uint32_t(f); }

namespace detail {
// Bumped by every change that can move, hide, show, reorder, add or remove
// a scene object or component; caches of hierarchy walks compare it.
inline std::atomic<uint64_t> g_hierarchy_epoch{0};
inline void TouchHierarchy() { g_hierarchy_epoch.fetch_add(1, std::memory_order_relaxed); }
inline uint64_t HierarchyEpoch() { return g_hierarchy_epoch.load(std::memory_order_relaxed); }
}  // namespace detail

class Object : public std::enable_shared_from_this<Object> {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instance_id_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  HideFlags hideFlags() const { return hide_flags_; }
  void set_hideFlags(HideFlags f) { hide_flags_ = f; }
  // Safe to read from any thread (a worker may hold an object across its
  // destruction).
  bool destroyed() const { return destroyed_.load(std::memory_order_acquire); }

  // Marks the object destroyed and calls OnDestroyed once. Subclasses that
  // own other objects (a scene object its components) destroy them there.
  void MarkDestroyed();

  // Every live object whose dynamic type is T or derives from it, in
  // creation order.
  template <class T>
  static std::vector<std::shared_ptr<T>> FindObjectsOfType();

  // For leak checks and long runs: objects registered and not destroyed,
  // and objects whose memory is still held (destroyed ones included).
  static std::size_t LiveCount();
  static std::size_t HeldCount();

 protected:
  virtual void OnDestroyed() {}

 private:
  std::string name_;
  int instance_id_;
  HideFlags hide_flags_ = HideFlags::None;
  std::atomic<bool> destroyed_{false};
};

// Engine "is null": no object, or a destroyed one.
template <class T>
bool IsNull(const std::shared_ptr<T>& p) {
  return !p || p->destroyed();
}

// Makes an object and registers it for lookups.
template <class T, class... Args>
std::shared_ptr<T> MakeObject(Args&&... args);

}  // namespace platform::engine

#include "platform/engine/object_inl.h"
