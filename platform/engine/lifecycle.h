#pragma once
// Engine-internal bookkeeping of the scene: live scene objects, root order,
// behaviours in creation order, pending starts and destructions. Main thread
// only; other layers use game_object.h, destroy.h and player.h instead.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

namespace platform::engine::detail {

struct RoutineState {
  Routine routine;
  bool finished = false;
  bool running = false;
  int wait_frame = 0;
  double wait_start = 0;
};

struct Lifecycle {
  // Scene registry.
  static void AddSceneObject(const std::shared_ptr<GameObject>& go);
  static std::vector<std::shared_ptr<GameObject>> Roots();
  // The roots themselves, for walks that run no callback and change nothing.
  static const std::vector<std::shared_ptr<GameObject>>& RootList();
  // The object's first live behaviour with a handler for `method`; no copy.
  static std::shared_ptr<Behaviour> MessageReceiver(const GameObject& go, const std::string& method);
  static void AppendRoot(const std::shared_ptr<GameObject>& go);
  static void RemoveRoot(const GameObject* go);
  static int RootIndex(const GameObject* go);
  static void MoveRoot(const GameObject* go, int index);

  static void MarkDontDestroyOnLoad(GameObject& go) { go.dont_destroy_on_load_ = true; }
  static void SetActiveSilently(const std::shared_ptr<GameObject>& go, bool active) {
    go->active_self_ = active;
    UpdateHierarchy(go);
    TouchHierarchy();
  }
  static std::shared_ptr<GameObject> CloneTree(const std::shared_ptr<GameObject>& src,
                                               const std::shared_ptr<Transform>& parent, std::string name);

  // Tells the subtree's components about activation changes.
  static void RefreshActive(const std::shared_ptr<GameObject>& top);
  // Recomputes activeInHierarchy over the subtree from the parent's; no
  // callback runs. Costs the subtree, whatever its depth in the scene.
  static void UpdateHierarchy(const std::shared_ptr<GameObject>& top);
  // `top` and its descendants, depth-first in child order (no recursion).
  static void Subtree(const std::shared_ptr<GameObject>& top, std::vector<std::shared_ptr<GameObject>>& out);

  static void RegisterBehaviour(const std::shared_ptr<Behaviour>& b);
  // Live behaviours in creation order.
  static std::vector<std::shared_ptr<Behaviour>> Behaviours();
  static void QueueStart(const std::shared_ptr<Behaviour>& b);
  static void ActivateBehaviour(const std::shared_ptr<Behaviour>& b);
  static void DeactivateBehaviour(const std::shared_ptr<Behaviour>& b);

  template <class Fn>
  static void ForEachLive(Fn&& fn);

  // Frame phases.
  static void RunPendingStarts();
  static void RunFixedUpdate();
  static void RunUpdate();
  static void RunLateUpdate();
  static void RunRoutines();
  static void RunDeferredDestroys();

  // Destruction.
  static void DestroyNow(const std::shared_ptr<Object>& obj);
  static void QueueDestroy(const std::shared_ptr<Object>& obj);
  static void DestroyComponent(const std::shared_ptr<Component>& c);
  static void DestroyTree(const std::shared_ptr<GameObject>& top);
  static void ReleaseObject(GameObject& go);

  // Routines.
  static void StepRoutine(const std::shared_ptr<Behaviour>& b, const std::shared_ptr<RoutineState>& st);
  static void FinishRoutine(Behaviour& b, const std::shared_ptr<RoutineState>& st);
};

}  // namespace platform::engine::detail
