/*
 * Lays out a tree of rectangles one axis at a time, gathering sizes from the children upward and
 * then placing rectangles from the parent downward. A mark climbs to the layout root and queues a
 * rebuilder for it, whose Rebuild runs the same passes as an immediate rebuild. A shared table of
 * weak references finds a rebuilder already queued for a root.
 */
#include "platform/ui/layout.h"

#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace platform::ui {
namespace {

// A component that is not a Behaviour has no enabled state and counts as enabled.
bool Enabled(const std::shared_ptr<engine::Component>& c) {
  auto b = std::dynamic_pointer_cast<engine::Behaviour>(c);
  return !b || b->isActiveAndEnabled();
}

bool HasLayoutGroup(const engine::GameObject& go) {
  for (auto& c : go.components())
    if (std::dynamic_pointer_cast<ILayoutGroup>(c) && Enabled(c)) return true;
  return false;
}

template <class F>
void EachChildRect(const RectTransform& rect, F f) {
  auto kids = rect.children();  // a controller may reparent
  // Tested as each child is reached, since the work on an earlier sibling may have destroyed it.
  for (auto& k : kids)
    if (auto rt = std::dynamic_pointer_cast<RectTransform>(k); rt && !rt->destroyed()) f(rt);
}

void Calculate(const std::shared_ptr<RectTransform>& rect, bool horizontal) {
  auto go = rect->gameObject();
  if (!go || !go->activeInHierarchy()) return;
  // Children report first, so a group can add up their sizes.
  if (HasLayoutGroup(*go)) EachChildRect(*rect, [&](auto& child) { Calculate(child, horizontal); });
  for (auto& c : go->components()) {
    auto e = std::dynamic_pointer_cast<ILayoutElement>(c);
    if (!e || !Enabled(c)) continue;
    horizontal ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
  }
}

// Goes parent first, the reverse of Calculate, so that a child's controllers run after its group
// has placed it.
void Control(const std::shared_ptr<RectTransform>& rect, bool horizontal) {
  auto go = rect->gameObject();
  if (!go || !go->activeInHierarchy()) return;
  bool group = false;
  for (auto& c : go->components()) {
    auto ctl = std::dynamic_pointer_cast<ILayoutController>(c);
    if (!ctl || !Enabled(c)) continue;
    horizontal ? ctl->SetLayoutHorizontal() : ctl->SetLayoutVertical();
    if (std::dynamic_pointer_cast<ILayoutGroup>(c)) group = true;
  }
  if (group) EachChildRect(*rect, [&](auto& child) { Control(child, horizontal); });
}

// Widths are settled before heights are calculated, so a height may depend on the final width, as
// with wrapped text.
void RunLayout(const std::shared_ptr<RectTransform>& rect) {
  Calculate(rect, true);
  Control(rect, true);
  Calculate(rect, false);
  Control(rect, false);
}

// The rebuilder queued for each root, so a root is queued once.
std::unordered_map<const RectTransform*, std::weak_ptr<LayoutRebuilder>>& Pending() {
  static auto* m = new std::unordered_map<const RectTransform*, std::weak_ptr<LayoutRebuilder>>();
  return *m;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(const std::shared_ptr<RectTransform>& rect) {
  if (IsNull(rect) || CanvasUpdateRegistry::IsRebuildingLayout()) return;
  auto root = rect;
  // The climb ends at the first parent without an enabled group, even if one further up has one.
  for (auto p = std::dynamic_pointer_cast<RectTransform>(root->parent()); p && !p->destroyed();
       p = std::dynamic_pointer_cast<RectTransform>(p->parent())) {
    auto go = p->gameObject();
    if (!go || !HasLayoutGroup(*go)) break;
    root = p;
  }
  auto& pending = Pending();
  // A live rebuilder owns its root, so the address used as key can't meanwhile belong to another
  // rectangle. It may be alive but no longer queued, hence the second test.
  if (auto it = pending.find(root.get()); it != pending.end()) {
    auto queued = it->second.lock();
    if (queued && CanvasUpdateRegistry::IsQueuedForLayout(queued.get())) return;
  }
  // Entries of rebuilders that ran or were dropped go on the way.
  std::erase_if(pending, [](auto& e) { return e.second.expired(); });
  auto rebuilder = std::make_shared<LayoutRebuilder>(root);
  if (CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(rebuilder)) pending[root.get()] = rebuilder;
}

// Starts at the given rectangle without climbing, and leaves any queued rebuild in place.
void LayoutRebuilder::ForceRebuildLayoutImmediate(const std::shared_ptr<RectTransform>& rect) {
  if (!IsNull(rect)) RunLayout(rect);
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing) {
  if (executing == CanvasUpdate::Layout && !IsNull(root_)) RunLayout(root_);
}

bool LayoutRebuilder::IsDestroyed() const { return IsNull(root_); }

}  // namespace platform::ui
