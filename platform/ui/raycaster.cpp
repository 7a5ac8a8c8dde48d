#include "platform/ui/raycaster.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {
namespace {

std::vector<std::weak_ptr<BaseRaycaster>>& Registry() {
  static auto* v = new std::vector<std::weak_ptr<BaseRaycaster>>();
  return *v;
}

}  // namespace

std::shared_ptr<BaseRaycaster> BaseRaycaster::rootRaycaster() const {
  return std::const_pointer_cast<BaseRaycaster>(std::static_pointer_cast<const BaseRaycaster>(shared_from_this()));
}

std::vector<std::shared_ptr<BaseRaycaster>> BaseRaycaster::All() {
  std::vector<std::shared_ptr<BaseRaycaster>> out;
  for (auto& w : Registry())
    if (auto r = w.lock(); r && !r->destroyed()) out.push_back(std::move(r));
  return out;
}

void BaseRaycaster::OnEnable() {
  auto self = std::static_pointer_cast<BaseRaycaster>(shared_from_this());
  auto& reg = Registry();
  for (auto& w : reg)
    if (w.lock() == self) return;
  reg.push_back(self);
}

void BaseRaycaster::OnDisable() {
  std::erase_if(Registry(), [this](const std::weak_ptr<BaseRaycaster>& w) {
    auto r = w.lock();
    return !r || r.get() == this;
  });
}

std::shared_ptr<Canvas> GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

int GraphicRaycaster::sortOrderPriority() const {
  auto c = canvas();
  return c ? c->rootCanvas()->sortingOrder() : 0;
}

int GraphicRaycaster::renderOrderPriority() const {
  auto c = canvas();
  return c ? c->rootCanvas()->renderOrder() : 0;
}

std::shared_ptr<BaseRaycaster> GraphicRaycaster::rootRaycaster() const {
  auto c = canvas();
  if (c) {
    auto root = c->rootCanvas();
    if (root && root != c)
      if (auto r = root->GetComponent<GraphicRaycaster>()) return r;
  }
  return BaseRaycaster::rootRaycaster();
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
  auto c = canvas();
  if (!c || !c->isActiveAndEnabled() || IsNull(gameObject())) return;
  auto root = c->rootCanvas();
  auto root_go = root->gameObject();
  if (IsNull(root_go)) return;

  hits_.clear();
  int depth = 0;
  const engine::Vector2 point = eventData.position;
  // Draw order: an object before its children, children in order. Depths
  // count every graphic under the root canvas, so the raycasters of nested
  // canvases agree on them; each keeps only its own canvas's graphics.
  if (!root_go->activeInHierarchy()) return;
  const Canvas* c_ptr = c.get();
  auto visit = [&](auto& self, const std::shared_ptr<engine::GameObject>& go, const Canvas* owner) -> void {
    // The walk starts at an active root, so an object's own flag decides.
    if (IsNull(go) || !go->activeSelf()) return;
    auto components = go->components();
    for (auto& c : components)
      if (auto* nested = dynamic_cast<Canvas*>(c.get()); nested && nested->enabled() && !nested->destroyed()) {
        owner = nested;
        break;
      }
    for (auto& c : components) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->enabled() || g->destroyed()) continue;
      int d = depth++;
      if (owner != c_ptr || !g->raycastTarget()) continue;
      auto rt = g->rectTransform();
      if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, point)) continue;
      if (!g->Raycast(point)) continue;
      hits_.push_back({std::static_pointer_cast<Graphic>(c), d});
    }
    auto t = go->transform();
    if (!t) return;
    auto kids = t->children();  // a Raycast override may change the hierarchy
    for (auto& k : kids) self(self, k->gameObject(), owner);
  };
  visit(visit, root_go, root.get());

  std::stable_sort(hits_.begin(), hits_.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });
  auto module = std::static_pointer_cast<BaseRaycaster>(shared_from_this());
  for (auto& h : hits_) {
    RaycastResult r;
    r.gameObject = h.graphic->gameObject();
    r.module = module;
    r.distance = 0;
    r.index = static_cast<int>(resultAppendList.size());
    r.depth = h.depth;
    r.sortingLayer = root->sortingLayerID();
    r.sortingOrder = root->sortingOrder();
    r.screenPosition = point;
    engine::Vector3 world;
    if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*h.graphic->rectTransform(), point, world))
      r.worldPosition = world;
    r.worldNormal = h.graphic->transform()->TransformDirection(engine::Vector3{0, 0, -1});
    resultAppendList.push_back(std::move(r));
  }
  hits_.clear();
}

}  // namespace platform::ui
