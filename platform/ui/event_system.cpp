#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/input_module.h"
#include "platform/ui/raycaster.h"

namespace platform::ui {
namespace {

std::vector<std::weak_ptr<EventSystem>>& Systems() {
  static auto* v = new std::vector<std::weak_ptr<EventSystem>>();
  return *v;
}

void Prune() {
  std::erase_if(Systems(), [](const std::weak_ptr<EventSystem>& w) {
    auto s = w.lock();
    return !s || s->destroyed();
  });
}

}  // namespace

std::shared_ptr<EventSystem> EventSystem::current() {
  Prune();
  auto& v = Systems();
  return v.empty() ? nullptr : v.front().lock();
}

void EventSystem::set_current(const std::shared_ptr<EventSystem>& system) {
  Prune();
  auto& v = Systems();
  if (!system) return;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& w) { return w.lock() == system; });
  if (it == v.end()) return;  // only enabled systems can be current
  std::rotate(v.begin(), it, it + 1);
}

std::shared_ptr<engine::GameObject> EventSystem::currentSelectedGameObject() const {
  return IsNull(current_selected_) ? nullptr : current_selected_;
}

std::shared_ptr<BaseInputModule> EventSystem::currentInputModule() const {
  for (auto& m : GetComponents<BaseInputModule>())
    if (m->isActiveAndEnabled()) return m;
  return nullptr;
}

void EventSystem::SetSelectedGameObject(std::shared_ptr<engine::GameObject> go, BaseEventData* pointer) {
  if (selecting_) {
    engine::Log::Error("Attempting to select " + (go ? go->name() : std::string("nothing")) +
                       " while already selecting an object.");
    return;
  }
  if (IsNull(go)) go = nullptr;
  if (go == currentSelectedGameObject()) return;

  // Owned by a shared handle: handlers may hand the data to scripts.
  std::shared_ptr<BaseEventData> fresh;
  if (!pointer) fresh = std::make_shared<BaseEventData>(std::static_pointer_cast<EventSystem>(shared_from_this()));
  BaseEventData& data = pointer ? *pointer : *fresh;
  selecting_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{selecting_};
  auto old = currentSelectedGameObject();
  // Execute logs the handlers' errors, so the selection always moves.
  ExecuteEvents::Execute(old, data, ExecuteEvents::deselectHandler);
  current_selected_ = go;
  ExecuteEvents::Execute(go, data, ExecuteEvents::selectHandler);
}

bool EventSystem::RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
  if (a.module != b.module && a.module && b.module) {
    if (a.module->sortOrderPriority() != b.module->sortOrderPriority())
      return a.module->sortOrderPriority() > b.module->sortOrderPriority();
    if (a.module->renderOrderPriority() != b.module->renderOrderPriority())
      return a.module->renderOrderPriority() > b.module->renderOrderPriority();
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth && a.module && b.module &&
      (a.module == b.module || a.module->rootRaycaster() == b.module->rootRaycaster()))
    return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) {
  raycastResults.clear();
  // Taken out while in use: a raycast may raycast again.
  std::vector<std::shared_ptr<BaseRaycaster>> raycasters = std::move(raycasters_);
  BaseRaycaster::All(raycasters);
  for (auto& r : raycasters)
    if (r->IsActive()) r->Raycast(eventData, raycastResults);
  raycasters.clear();
  raycasters_ = std::move(raycasters);
  // One raycaster hands its hits in order already; sorting them would only
  // cost a buffer.
  bool one_module = true;
  for (auto& r : raycastResults)
    if (r.module != raycastResults.front().module) one_module = false;
  if (!one_module || !std::is_sorted(raycastResults.begin(), raycastResults.end(), RaycastComparer))
    std::stable_sort(raycastResults.begin(), raycastResults.end(), RaycastComparer);
}

void EventSystem::OnEnable() {
  auto self = std::static_pointer_cast<EventSystem>(shared_from_this());
  Prune();
  for (auto& w : Systems())
    if (w.lock() == self) return;
  Systems().push_back(self);
}

void EventSystem::OnDisable() {
  std::erase_if(Systems(), [this](const std::weak_ptr<EventSystem>& w) {
    auto s = w.lock();
    return !s || s.get() == this;
  });
}

void EventSystem::Start() {
  if (!IsNull(first_selected_) && !currentSelectedGameObject()) SetSelectedGameObject(first_selected_);
}

}  // namespace platform::ui
