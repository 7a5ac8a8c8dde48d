/*
 * Drives scene objects through activation, start, per-frame callbacks, routines and destruction,
 * with the shared lists in one SceneState. RefreshActive turns hierarchy changes into Awake and
 * OnEnable, which queues Start; once RunPendingStarts has marked a behaviour started, ForEachLive
 * admits it to the update phases. Callbacks may change the scene during a walk, so the walks that
 * run them go over copies and recheck flags before calling. QueueDestroy merely collects objects;
 * RunDeferredDestroys tears them down and empties the graveyard last.
 */
#include "platform/engine/lifecycle.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace platform::engine::detail {
namespace {

// Wait lengths come as 32-bit floats; a wait this close to its end is over.
constexpr double kWaitEpsilon = 1e-6;

struct SceneState {
  // Holds every live scene object; links between objects are weak upwards.
  std::unordered_map<int, std::shared_ptr<GameObject>> objects;
  std::vector<std::shared_ptr<GameObject>> roots;
  // Weak, so being listed keeps no behaviour alive; Behaviours() prunes the dead entries.
  std::vector<std::weak_ptr<Behaviour>> behaviours;
  std::vector<std::weak_ptr<Behaviour>> pending_starts;
  std::vector<std::shared_ptr<Object>> pending_destroy;
  // Released objects stay held until the end of the frame, so none is freed
  // while one of its own members runs.
  std::vector<std::shared_ptr<GameObject>> graveyard;
};

SceneState& State() {
  static SceneState* s = new SceneState();  // outlives static destructors
  return *s;
}

}  // namespace

// The flags are tested just before each call, so a behaviour disabled or destroyed by an earlier
// callback of this pass is skipped. One registered during the pass is not in the copied list and
// waits for the next pass.
template <class Fn>
void Lifecycle::ForEachLive(Fn&& fn) {
  for (auto& b : Behaviours()) {
    if (b->destroyed() || !b->started_ || !b->live_enabled_) continue;
    fn(b);
  }
}

void Lifecycle::AddSceneObject(const std::shared_ptr<GameObject>& go) {
  State().objects[go->GetInstanceID()] = go;
}

std::vector<std::shared_ptr<GameObject>> Lifecycle::Roots() { return State().roots; }

const std::vector<std::shared_ptr<GameObject>>& Lifecycle::RootList() { return State().roots; }

// Searches in component order and skips only destroyed components, so a disabled behaviour can
// still be the receiver.
std::shared_ptr<Behaviour> Lifecycle::MessageReceiver(const GameObject& go, const std::string& method) {
  for (auto& c : go.components_) {
    if (c->destroyed()) continue;
    auto b = std::dynamic_pointer_cast<Behaviour>(c);
    if (b && b->HasMessage(method)) return b;
  }
  return nullptr;
}

void Lifecycle::AppendRoot(const std::shared_ptr<GameObject>& go) { State().roots.push_back(go); }

void Lifecycle::RemoveRoot(const GameObject* go) {
  std::erase_if(State().roots, [go](const std::shared_ptr<GameObject>& r) { return r.get() == go; });
}

int Lifecycle::RootIndex(const GameObject* go) {
  auto& roots = State().roots;
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i].get() == go) return int(i);
  return -1;
}

// The index counts positions after the object has been taken out. With roots A, B, C, moving A to
// 2 gives B, C, A; an index of 5 is clamped to 2 and gives the same. An object that is not a root
// is left alone.
void Lifecycle::MoveRoot(const GameObject* go, int index) {
  auto& roots = State().roots;
  int at = RootIndex(go);
  if (at < 0) return;
  auto keep = roots[at];
  roots.erase(roots.begin() + at);
  index = std::clamp(index, 0, int(roots.size()));
  roots.insert(roots.begin() + index, keep);
}

void Lifecycle::Subtree(const std::shared_ptr<GameObject>& top, std::vector<std::shared_ptr<GameObject>>& out) {
  std::vector<std::shared_ptr<GameObject>> stack{top};
  while (!stack.empty()) {
    auto go = std::move(stack.back());
    stack.pop_back();
    if (go->transform_) {
      auto& kids = go->transform_->children_;
      // Children are pushed last to first so that the first is popped next: a top with children A
      // and B, where A has a child A1, yields top, A, A1, B.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto g = (*it)->gameObject()) stack.push_back(std::move(g));
    }
    out.push_back(std::move(go));
  }
}

// Takes the parent's stored state as already correct; a top without a parent counts as under an
// active one. Each object's flag is written before its children are pushed, so an inactive object
// turns off all below it, whatever their own active_self_ says.
void Lifecycle::UpdateHierarchy(const std::shared_ptr<GameObject>& top) {
  bool parent_on = true;
  if (auto p = top->transform_ ? top->transform_->parent() : nullptr) {
    auto pg = p->gameObject();
    parent_on = pg && pg->activeInHierarchy();
  }
  std::vector<std::pair<GameObject*, bool>> stack{{top.get(), parent_on}};
  while (!stack.empty()) {
    auto [go, on] = stack.back();
    stack.pop_back();
    go->hierarchy_active_ = on && go->active_self_ && !go->destroyed();
    if (!go->transform_) continue;
    for (auto& k : go->transform_->children_)
      if (auto g = k->gameObject()) stack.emplace_back(g.get(), go->hierarchy_active_);
  }
}

// told_active_ is the state the behaviours were last told, so a repeated call without a change
// runs no callback. The hierarchy flags are brought up to date first because callbacks may read
// them.
void Lifecycle::RefreshActive(const std::shared_ptr<GameObject>& top) {
  UpdateHierarchy(top);
  std::vector<std::shared_ptr<GameObject>> list;
  Subtree(top, list);
  for (auto& go : list) {
    if (go->destroyed() || go->destroying_) continue;
    // Read afresh: a callback of an earlier object may have changed it.
    bool want = go->activeInHierarchy();
    if (want == go->told_active_) continue;
    go->told_active_ = want;
    // Copied because a callback may add or remove components of this object.
    auto comps = go->components_;
    for (auto& c : comps) {
      auto b = std::dynamic_pointer_cast<Behaviour>(c);
      if (!b) continue;
      // A callback may have changed the state again; follow the latest.
      if (go->told_active_ != want) break;
      if (want)
        ActivateBehaviour(b);
      else
        DeactivateBehaviour(b);
    }
  }
}

// Awake runs at most once, and also for a behaviour that is not enabled; OnEnable additionally
// needs enabled_.
void Lifecycle::ActivateBehaviour(const std::shared_ptr<Behaviour>& b) {
  if (b->destroyed() || b->destroy_called_) return;
  if (!b->awake_) {
    b->awake_ = true;
    Guarded([&] { b->Awake(); });
  }
  // Awake may have deactivated the object or destroyed the behaviour, so everything is checked
  // again before OnEnable.
  auto go = b->gameObject();
  if (!go || !go->told_active_ || b->destroyed() || b->destroy_called_) return;
  if (b->enabled_ && !b->live_enabled_) {
    // Set before the callback, so a nested activation from within OnEnable does not run it a
    // second time.
    b->live_enabled_ = true;
    Guarded([&] { b->OnEnable(); });
    QueueStart(b);
  }
}

void Lifecycle::DeactivateBehaviour(const std::shared_ptr<Behaviour>& b) {
  if (b->destroyed()) return;
  if (b->live_enabled_) {
    b->live_enabled_ = false;
    Guarded([&] { b->OnDisable(); });
  }
  b->StopAllRoutines();
}

void Lifecycle::RegisterBehaviour(const std::shared_ptr<Behaviour>& b) { State().behaviours.push_back(b); }

// Compacts the weak list in place while building the result: A, a dead entry and C become A, C
// with keep at 2. The returned strong pointers keep the behaviours allocated during the caller's
// walk, though a callback can still mark them destroyed.
std::vector<std::shared_ptr<Behaviour>> Lifecycle::Behaviours() {
  auto& list = State().behaviours;
  std::vector<std::shared_ptr<Behaviour>> out;
  out.reserve(list.size());
  size_t keep = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    auto b = list[i].lock();
    if (!b || b->destroyed()) continue;
    list[keep++] = list[i];
    out.push_back(std::move(b));
  }
  list.resize(keep);
  return out;
}

void Lifecycle::QueueStart(const std::shared_ptr<Behaviour>& b) {
  if (b->started_ || b->start_queued_) return;
  b->start_queued_ = true;
  State().pending_starts.push_back(b);
}

void Lifecycle::RunPendingStarts() {
  // Behaviours queued while these run wait for the next frame.
  auto list = std::move(State().pending_starts);
  State().pending_starts.clear();
  for (auto& w : list) {
    auto b = w.lock();
    if (!b) continue;
    // Cleared before the checks, so a behaviour disabled ahead of its Start is dropped here and
    // can be queued again by its next activation.
    b->start_queued_ = false;
    if (b->destroyed() || b->started_ || !b->live_enabled_) continue;
    // Set before the call, so a Start that fails is not repeated.
    b->started_ = true;
    Guarded([&] { b->Start(); });
  }
}

void Lifecycle::RunFixedUpdate() {
  ForEachLive([](const std::shared_ptr<Behaviour>& b) { Guarded([&] { b->FixedUpdate(); }); });
}

void Lifecycle::RunUpdate() {
  ForEachLive([](const std::shared_ptr<Behaviour>& b) { Guarded([&] { b->Update(); }); });
}

void Lifecycle::RunLateUpdate() {
  ForEachLive([](const std::shared_ptr<Behaviour>& b) { Guarded([&] { b->LateUpdate(); }); });
}

// The wait is stamped after the step returns, so it runs from the end of the step. failed is
// cleared only when Resume returns normally; an error that escapes the routine therefore ends it.
void Lifecycle::StepRoutine(const std::shared_ptr<Behaviour>& b, const std::shared_ptr<RoutineState>& st) {
  st->running = true;
  bool failed = true;
  Guarded([&] {
    st->routine.Resume();
    failed = false;
  });
  st->running = false;
  if (failed || st->finished || st->routine.done()) {
    FinishRoutine(*b, st);
    return;
  }
  st->wait_frame = Time::frameCount();
  st->wait_start = Time::realtimeSinceStartupAsDouble();
}

// Called in mid-step, this only marks the routine, because destroying a frame that is still
// executing would be invalid; StepRoutine clears running and calls again. The entry leaves the
// list before the frame is destroyed.
void Lifecycle::FinishRoutine(Behaviour& b, const std::shared_ptr<RoutineState>& st) {
  st->finished = true;
  if (st->running) return;  // its step ends it once it returns
  std::erase(b.routines_, st);
  // Dropping the frame releases whatever the routine captured.
  Routine dead = std::move(st->routine);
}

void Lifecycle::RunRoutines() {
  int frame = Time::frameCount();
  for (auto& b : Behaviours()) {
    if (b->routines_.empty()) continue;
    auto list = b->routines_;
    for (auto& st : list) {
      if (b->destroyed()) break;
      // A routine stepped in frame 10 is looked at again in frame 11 at the earliest, even when
      // its wait is zero seconds.
      if (st->finished || st->running || frame <= st->wait_frame) continue;
      bool ready = false;
      bool failed = true;
      Guarded([&] {
        ready = std::visit(
            [&](auto& w) -> bool {
              using W = std::decay_t<decltype(w)>;
              if constexpr (std::is_same_v<W, WaitForNextFrame>) {
                return true;
              } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
                // A wait of 0.5 begun at 2.0 is over at 2.4999995, since 0.4999995 plus the
                // epsilon exceeds 0.5.
                return Time::realtimeSinceStartupAsDouble() - st->wait_start + kWaitEpsilon >= w.seconds;
              } else {
                // An empty condition counts as met. A condition that throws leaves failed set,
                // which ends the routine.
                return !w.condition || w.condition();
              }
            },
            st->routine.wait());
        failed = false;
      });
      if (failed) {
        FinishRoutine(*b, st);
        continue;
      }
      // Evaluating the condition may itself have finished the routine, hence the second look at
      // finished.
      if (ready && !st->finished) StepRoutine(b, st);
    }
  }
}

// An object already waiting is not added twice, and the strong reference keeps it allocated until
// the pass runs.
void Lifecycle::QueueDestroy(const std::shared_ptr<Object>& obj) {
  if (!obj || obj->destroyed()) return;
  auto& pending = State().pending_destroy;
  for (auto& p : pending)
    if (p == obj) return;
  pending.push_back(obj);
}

void Lifecycle::RunDeferredDestroys() {
  auto& s = State();
  // Destroys requested by OnDestroy callbacks run in the same pass.
  while (!s.pending_destroy.empty()) {
    auto list = std::move(s.pending_destroy);
    s.pending_destroy.clear();
    for (auto& o : list) DestroyNow(o);
  }
  // Cleared only after the loop, when no callback of this pass is still running on a released
  // object.
  s.graveyard.clear();
}

void Lifecycle::DestroyComponent(const std::shared_ptr<Component>& c) {
  if (c->destroyed()) return;
  if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) {
    if (b->destroy_called_) return;
    // Set before any callback, so a nested destroy of the same behaviour from OnDisable or
    // OnDestroy returns at once.
    b->destroy_called_ = true;
    if (b->live_enabled_) {
      b->live_enabled_ = false;
      Guarded([&] { b->OnDisable(); });
    }
    // No routine can start from here on (destroy_called_ is set).
    b->StopAllRoutines();
    // A behaviour that never had its Awake, such as one on an object that was never active, gets
    // no OnDestroy either.
    if (b->awake_) Guarded([&] { b->OnDestroy(); });
  }
  c->MarkDestroyed();
}

void Lifecycle::DestroyNow(const std::shared_ptr<Object>& obj) {
  if (!obj || obj->destroyed()) return;
  if (auto go = std::dynamic_pointer_cast<GameObject>(obj)) {
    DestroyTree(go);
    return;
  }
  if (auto t = std::dynamic_pointer_cast<Transform>(obj)) {
    auto go = t->gameObject();
    // A transform may go only when its object is missing, destroyed or being destroyed; otherwise
    // the request is logged and dropped.
    if (go && !go->destroyed() && !go->destroying_) {
      Log::Error("Destroying the transform of \"" + go->name() +
                 "\" is not allowed; destroy the object instead");
      return;
    }
    t->MarkDestroyed();
    return;
  }
  if (auto c = std::dynamic_pointer_cast<Component>(obj)) {
    DestroyComponent(c);
    auto go = c->gameObject();
    // While the whole object is being destroyed the list is left intact, because ReleaseObject
    // still walks it and then clears it.
    if (go && !go->destroying_) std::erase(go->components_, c);
    return;
  }
  obj->MarkDestroyed();
}

void Lifecycle::DestroyTree(const std::shared_ptr<GameObject>& top) {
  if (top->destroying_) return;
  std::vector<std::shared_ptr<GameObject>> list;
  Subtree(top, list);
  // Marked across the whole subtree before any callback, so RefreshActive passes these objects
  // over and a nested destroy of one of them returns immediately.
  for (auto& g : list) g->destroying_ = true;
  // All OnDisable first, then all OnDestroy, self first, depth-first.
  for (auto& g : list) {
    if (!g->told_active_) continue;
    // Cleared first, so ActivateBehaviour refuses to enable anything on this object from here on.
    g->told_active_ = false;
    auto comps = g->components_;
    for (auto& c : comps)
      if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) DeactivateBehaviour(b);
  }
  for (auto& g : list) {
    auto comps = g->components_;
    for (auto& c : comps) DestroyComponent(c);
  }
  // Detach the subtree from the hierarchy.
  std::shared_ptr<Transform> old_parent = top->transform_ ? top->transform_->parent() : nullptr;
  if (old_parent) {
    std::erase(old_parent->children_, top->transform_);
    TouchHierarchy();
    top->transform_->parent_.reset();
  } else {
    RemoveRoot(top.get());
  }
  for (auto& g : list) {
    if (g->destroyed())
      ReleaseObject(*g);
    else
      g->MarkDestroyed();  // OnDestroyed releases it
  }
  // The former parent is told last, when the subtree is already detached and marked destroyed.
  if (old_parent && !old_parent->destroyed()) old_parent->NotifyChildrenChanged();
}

// Moves the scene's strong reference to the graveyard instead of dropping it, so the object
// outlives the member function that may have led here. A repeated call finds no entry in the map
// and adds nothing.
void Lifecycle::ReleaseObject(GameObject& go) {
  auto& s = State();
  RemoveRoot(&go);
  for (auto& c : go.components_)
    if (!c->destroyed()) c->MarkDestroyed();
  go.components_.clear();
  if (go.transform_) {
    go.transform_->children_.clear();
    if (!go.transform_->destroyed()) go.transform_->MarkDestroyed();
  }
  auto it = s.objects.find(go.GetInstanceID());
  if (it != s.objects.end()) {
    s.graveyard.push_back(std::move(it->second));
    s.objects.erase(it);
  }
}

}  // namespace platform::engine::detail
