#pragma once
// Static scene functions for scripts: sounds and particle effects, attach
// points, clearing children, a marker cube, a child search, the pointer
// test over the UI, the network state, a light-mapped material, a skinned
// renderer's material list and quitting. Main thread only.
//
// A missing argument that the function needs raises NullReferenceError;
// what ran before the error stays done.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"

namespace App {

class BezierPathBehaviour;

class NullReferenceError : public std::runtime_error {
 public:
  // "Object reference not set to an instance of an object: <what>".
  explicit NullReferenceError(const std::string& what);
};

class Utils {
 public:
  using GameObjectPtr = std::shared_ptr<platform::engine::GameObject>;
  using TransformPtr = std::shared_ptr<platform::engine::Transform>;

  // One-shot of the audio resource on the active object "sound"'s source.
  static void PlaySound(const std::string& name);
  // Plays the target's child "effect", or makes it from the effect template
  // and plays it. A template without a particle system on its root raises
  // an error and leaves no copy behind.
  static void PlayEffect(const std::string& name, const TransformPtr& target);
  // Puts `src` on the first active object of `dst`'s hierarchy named
  // `attachPointName`, lowered by its own attach point's height. Refused
  // without change when that point lies inside `src`.
  static void AttachObject(const std::string& attachPointName, const GameObjectPtr& src, const GameObjectPtr& dst);
  // Destroys (end of frame) every direct child of an active object.
  static void DestroyChildren(const GameObjectPtr& obj);
  static void CreateRoadFlag(platform::engine::Vector3 pos, const TransformPtr& parent, int size,
                             platform::engine::Color color);
  // Child path lookup, then each child's subtree in order.
  static TransformPtr findChilden(const TransformPtr& p, const std::string& name);
  static bool IsClickUI();
  static std::vector<platform::engine::RaycastHit> RaycastHitArray2List(
      const std::vector<platform::engine::RaycastHit>& arr);
  // "no", "wifi" or "4g".
  static std::string GetNetState();
  // Raises an error when the light-mapped shader is not there.
  static std::shared_ptr<platform::engine::Material> CreateBrightMaterial(const std::string& pth);
  static void AddMeshRenderMaterial(const std::shared_ptr<platform::engine::SkinnedMeshRenderer>& meshRenderer,
                                    const std::shared_ptr<platform::engine::Material>& mat);
  static void DecMeshRenderMaterial(const std::shared_ptr<platform::engine::SkinnedMeshRenderer>& meshRenderer);
  static void ApplicationQuit();
  // Builds a path through `list` (points in the component's local space) on
  // a worker, then, on the main thread, attaches the component's transform
  // and raises its onCreated, unless the component is gone by then. A
  // failed build is dropped with no event. A component that a worker is
  // still building raises std::logic_error.
  static void AsyncPath(const std::shared_ptr<BezierPathBehaviour>& creator,
                        const std::vector<platform::engine::Vector3>& list);

  // Hierarchy order: the object, then its descendants depth-first in child
  // order; without includeInactive an inactive object hides its subtree.
  static std::vector<GameObjectPtr> Hierarchy(const GameObjectPtr& root, bool includeInactive);

  static constexpr const char* kBrightShader = "Legacy Shaders/Lightmapped/Diffuse";

 private:
  static bool IsPointerOverUI(platform::engine::Vector2 position);
};

}  // namespace App
