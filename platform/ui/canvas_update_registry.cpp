#include "platform/ui/canvas_update_registry.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/ui/canvas.h"

namespace platform::ui {
namespace {

struct Queue {
  std::vector<std::shared_ptr<ICanvasElement>> items;
  std::unordered_set<const ICanvasElement*> members;

  bool Add(const std::shared_ptr<ICanvasElement>& e) {
    if (!members.insert(e.get()).second) return false;
    items.push_back(e);
    return true;
  }
  bool Contains(const ICanvasElement* e) const { return members.count(e) != 0; }
  // Leaves the entry in `items`; the next run skips entries that are no
  // longer members, so many removals stay cheap.
  void Remove(const ICanvasElement* e) {
    if (!members.erase(e)) return;
    if (members.empty()) items.clear();
  }
  void Clear() {
    items.clear();
    members.clear();
  }
};

struct State {
  Queue layout;
  Queue graphics;
  bool rebuilding_layout = false;
  bool rebuilding_graphics = false;
};

State& S() {
  static State* s = new State();
  return *s;
}

int ParentCount(const std::shared_ptr<ICanvasElement>& e) {
  int n = 0;
  auto t = e->canvasElementTransform();
  if (!t) return 0;
  for (auto p = t->parent(); p; p = p->parent()) ++n;
  return n;
}

bool Live(const std::shared_ptr<ICanvasElement>& e) { return e && !e->IsDestroyed(); }

// Runs `phases` over the queue; elements taken out on the way are skipped.
template <class F>
void RunQueue(Queue& q, std::initializer_list<CanvasUpdate> phases, F complete) {
  // Members only, once each (a removed and re-added element has two entries).
  std::vector<std::shared_ptr<ICanvasElement>> items;
  std::unordered_set<const ICanvasElement*> taken;
  for (auto& e : q.items)
    if (q.Contains(e.get()) && taken.insert(e.get()).second) items.push_back(e);
  for (CanvasUpdate phase : phases)
    for (auto& e : items)
      if (q.Contains(e.get()) && Live(e)) engine::Guarded([&] { e->Rebuild(phase); });
  for (auto& e : items)
    if (q.Contains(e.get()) && Live(e)) engine::Guarded([&] { complete(*e); });
  q.Clear();
}

}  // namespace

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(const std::shared_ptr<ICanvasElement>& element) {
  if (!Live(element)) return false;
  auto& s = S();
  if (s.rebuilding_layout) {
    engine::Log::Error("Cannot queue a canvas element for layout rebuild while layouts are being rebuilt");
    return false;
  }
  return s.layout.Add(element);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(const std::shared_ptr<ICanvasElement>& element) {
  if (!Live(element)) return false;
  auto& s = S();
  if (s.rebuilding_graphics) {
    engine::Log::Error("Cannot queue a canvas element for graphic rebuild while graphics are being rebuilt");
    return false;
  }
  return s.graphics.Add(element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(const ICanvasElement* element) {
  auto& s = S();
  s.layout.Remove(element);
  s.graphics.Remove(element);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() { return S().rebuilding_layout; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return S().rebuilding_graphics; }
bool CanvasUpdateRegistry::IsQueuedForLayout(const ICanvasElement* e) { return S().layout.Contains(e); }
bool CanvasUpdateRegistry::IsQueuedForGraphics(const ICanvasElement* e) { return S().graphics.Contains(e); }

void CanvasUpdateRegistry::PerformLayoutUpdate() {
  auto& s = S();
  if (s.rebuilding_layout || s.rebuilding_graphics) return;
  // Parents lay out before their children.
  std::stable_sort(s.layout.items.begin(), s.layout.items.end(),
                   [](auto& a, auto& b) { return ParentCount(a) < ParentCount(b); });
  s.rebuilding_layout = true;
  RunQueue(s.layout, {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout},
           [](ICanvasElement& e) { e.LayoutComplete(); });
  s.rebuilding_layout = false;
}

void CanvasUpdateRegistry::PerformGraphicUpdate() {
  auto& s = S();
  if (s.rebuilding_layout || s.rebuilding_graphics) return;
  s.rebuilding_graphics = true;
  RunQueue(s.graphics, {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender},
           [](ICanvasElement& e) { e.GraphicUpdateComplete(); });
  s.rebuilding_graphics = false;
}

void CanvasUpdateRegistry::PerformUpdate() {
  PerformLayoutUpdate();
  PerformGraphicUpdate();
}

void CanvasUpdateRegistry::Install(engine::Player& player) {
  player.AddHook(engine::PlayerPhase::CanvasLayout, [] {
    Canvas::FitRootCanvases();
    PerformLayoutUpdate();
  });
  player.AddHook(engine::PlayerPhase::CanvasGraphics, [] { PerformGraphicUpdate(); });
}

void CanvasUpdateRegistry::Clear() {
  auto& s = S();
  s.layout.Clear();
  s.graphics.Clear();
}

}  // namespace platform::ui
