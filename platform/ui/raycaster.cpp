#include "platform/ui/raycaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  All(out);
  return out;
}

void BaseRaycaster::All(std::vector<std::shared_ptr<BaseRaycaster>>& out) {
  out.clear();
  for (auto& w : Registry())
    if (auto r = w.lock(); r && !r->destroyed()) out.push_back(std::move(r));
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

namespace {

// Screen bounds of the rectangle, a little wide so that only points well
// outside are rejected before the exact test. None when the transforms are
// degenerate (a zero scale, a rotation that is not a unit quaternion, a
// non-finite corner): the exact test then sees every point.
bool ScreenBounds(const RectTransform& rt, float& min_x, float& min_y, float& max_x, float& max_y) {
  for (const engine::Transform* t = &rt; t;) {
    engine::Vector3 s = t->localScale();
    if (s.x == 0 || s.y == 0 || s.z == 0) return false;
    engine::Quaternion q = t->localRotation();
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(std::fabs(n - 1.0f) < 1e-3f)) return false;
    auto p = t->parent();
    t = p.get();
  }
  auto corners = rt.GetWorldCorners();
  min_x = max_x = corners[0].x;
  min_y = max_y = corners[0].y;
  for (auto& c : corners) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
    min_x = std::min(min_x, c.x);
    max_x = std::max(max_x, c.x);
    min_y = std::min(min_y, c.y);
    max_y = std::max(max_y, c.y);
  }
  float scale = 1.0f + std::max({std::fabs(min_x), std::fabs(max_x), std::fabs(min_y), std::fabs(max_y)});
  float margin = 1e-3f * scale;
  min_x -= margin;
  min_y -= margin;
  max_x += margin;
  max_y += margin;
  return true;
}

}  // namespace

// The rectangle tests of RectTransformUtility step by step over the cached
// chain: the same arithmetic, so the same results.
bool GraphicRaycaster::LocalPoint(const Target& t, engine::Vector2 screenPoint, engine::Vector2& local) const {
  auto inverse = [&](engine::Vector3 p) {
    for (uint32_t k = t.levels; k-- > 0;) {
      const Level& l = levels_[t.first_level + k];
      engine::Vector3 r = l.inverse * (p - l.position);
      p = {l.scale.x == 0 ? 0 : r.x / l.scale.x, l.scale.y == 0 ? 0 : r.y / l.scale.y,
           l.scale.z == 0 ? 0 : r.z / l.scale.z};
    }
    return p;
  };
  engine::Vector3 o = inverse(engine::Vector3{screenPoint.x, screenPoint.y, 0});
  engine::Vector3 d = inverse(engine::Vector3{screenPoint.x, screenPoint.y, 1}) - o;
  if (std::fabs(d.z) < 1e-6f * std::max(1.0f, d.magnitude())) return false;
  float s = -o.z / d.z;
  local = engine::Vector2{o.x + d.x * s, o.y + d.y * s};
  return true;
}

engine::Vector3 GraphicRaycaster::WorldPoint(const Target& t, engine::Vector2 local) const {
  engine::Vector3 p{local.x, local.y, 0};
  for (uint32_t k = 0; k < t.levels; ++k) {
    const Level& l = levels_[t.first_level + k];
    p = l.rotation * engine::Vector3::Scale(l.scale, p) + l.position;
  }
  return p;
}

void GraphicRaycaster::RebuildTargets(const std::shared_ptr<engine::GameObject>& root_go, const Canvas* root,
                                      const Canvas* own) {
  targets_.clear();
  bounds_.clear();
  levels_.clear();
  int depth = 0;
  // Draw order: an object before its children, children in order. Depths
  // count every graphic under the root canvas, so the raycasters of nested
  // canvases agree on them; each keeps only its own canvas's graphics.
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
      if (owner != own) continue;
      constexpr float kInf = std::numeric_limits<float>::infinity();
      Bounds b{-kInf, -kInf, kInf, kInf};
      auto rt = g->rectTransform();
      if (rt && !ScreenBounds(*rt, b.min_x, b.min_y, b.max_x, b.max_y)) b = Bounds{-kInf, -kInf, kInf, kInf};
      const auto first = static_cast<uint32_t>(levels_.size());
      for (auto tr = g->transform(); tr; tr = tr->parent())
        levels_.push_back({tr->localPosition(), tr->localRotation(), engine::Quaternion::Inverse(tr->localRotation()),
                           tr->localScale()});
      targets_.push_back({std::static_pointer_cast<Graphic>(c), rt, rt ? rt->rect() : Rect{}, first,
                          static_cast<uint32_t>(levels_.size()) - first, d,
                          g->transform()->TransformDirection(engine::Vector3{0, 0, -1})});
      bounds_.push_back(b);
    }
    auto t = go->transform();
    if (!t) return;
    for (auto& k : t->children()) self(self, k->gameObject(), owner);
  };
  visit(visit, root_go, root);
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
  auto c = canvas();
  if (!c || !c->isActiveAndEnabled() || IsNull(gameObject())) return;
  auto root = c->rootCanvas();
  auto root_go = root->gameObject();
  if (IsNull(root_go)) return;

  if (!root_go->activeInHierarchy()) return;
  const uint64_t epoch = engine::detail::HierarchyEpoch();
  if (!targets_valid_ || epoch != targets_epoch_ || targets_root_ != root.get()) {
    RebuildTargets(root_go, root.get(), c.get());
    targets_epoch_ = epoch;
    targets_root_ = root.get();
    targets_valid_ = true;
  }

  hits_.clear();
  const engine::Vector2 point = eventData.position;
  for (size_t i = 0; i < bounds_.size(); ++i) {
    const Bounds& b = bounds_[i];
    if (point.x < b.min_x || point.x > b.max_x || point.y < b.min_y || point.y > b.max_y) continue;
    const Target& t = targets_[i];
    auto g = t.graphic.lock();
    // A Raycast override may have changed the hierarchy meanwhile.
    if (!g || g->destroyed() || !g->enabled() || !g->raycastTarget()) continue;
    // Until something changes, the cached transform and rectangle are the
    // graphic's own.
    const bool cached = engine::detail::HierarchyEpoch() == epoch;
    auto rt = cached ? t.rect_transform.lock() : g->rectTransform();
    engine::Vector2 local;
    if (!rt) continue;
    if (cached ? !LocalPoint(t, point, local) || !t.rect.Contains(local)
               : !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, point, local) ||
                     !rt->rect().Contains(local))
      continue;
    const int depth = t.depth;
    const engine::Vector3 normal = t.normal;
    if (!g->Raycast(point)) continue;
    // What the override did to the hierarchy shows in the result as before.
    hits_.push_back({std::move(g), depth, normal, cached, local, i});
  }

  // Targets are in draw order, so the front-most hit is the last one.
  std::reverse(hits_.begin(), hits_.end());
  auto module = std::static_pointer_cast<BaseRaycaster>(shared_from_this());
  // The cached chains hold only while the hierarchy stays as it was.
  const bool fresh = engine::detail::HierarchyEpoch() == epoch && targets_epoch_ == epoch;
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
    if (fresh && h.has_local) {
      r.worldPosition = WorldPoint(targets_[h.target], h.local);
      r.worldNormal = h.normal;
    } else {
      engine::Vector3 world;
      if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*h.graphic->rectTransform(), point, world))
        r.worldPosition = world;
      r.worldNormal = h.graphic->transform()->TransformDirection(engine::Vector3{0, 0, -1});
    }
    resultAppendList.push_back(std::move(r));
  }
  hits_.clear();
}

}  // namespace platform::ui
