/*
 * Tracks enabled canvases and fits the root ones to the screen. OnEnable and OnDisable maintain a
 * shared list of weak references, which SetScreenSize and ForceUpdateCanvases walk to refit the
 * roots. The screen size is one value shared by all canvases.
 */
#include "platform/ui/canvas.h"

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/ui/canvas_update_registry.h"

namespace platform::ui {
namespace {

engine::Vector2 g_screen{1280, 720};
int g_next_render_order = 0;
// Enabled canvases, in enable order.
std::vector<std::weak_ptr<Canvas>>& Enabled() {
  // Allocated once and never freed, so canvases disabled during static destruction still find the
  // list.
  static auto* v = new std::vector<std::weak_ptr<Canvas>>();
  return *v;
}
// Returns strong references in a separate vector, so a canvas enabled or disabled while a caller
// loops cannot invalidate the iteration.
std::vector<std::shared_ptr<Canvas>> EnabledCanvases() {
  std::vector<std::shared_ptr<Canvas>> out;
  for (auto& w : Enabled())
    if (auto c = w.lock(); c && !c->destroyed()) out.push_back(std::move(c));
  return out;
}

}  // namespace

bool Canvas::isRootCanvas() const { return rootCanvas().get() == this; }

std::shared_ptr<Canvas> Canvas::rootCanvas() const {
  // The outermost enabled canvas above this one, else this one.
  auto root = std::const_pointer_cast<Canvas>(std::static_pointer_cast<const Canvas>(shared_from_this()));
  auto t = transform();
  for (auto p = t ? t->parent() : nullptr; p; p = p->parent())
    if (auto go = p->gameObject())
      for (auto& c : go->GetComponents<Canvas>())
        if (c->isActiveAndEnabled()) {
          // The break leaves only this object's components; the walk up the parents goes on, so
          // the outermost match wins.
          root = c;
          break;
        }
  return root;
}

std::shared_ptr<RectTransform> Canvas::rectTransform() const {
  return std::dynamic_pointer_cast<RectTransform>(transform());
}

engine::Vector2 Canvas::screenSize() { return g_screen; }

void Canvas::SetScreenSize(engine::Vector2 size) {
  g_screen = size;
  FitRootCanvases();
}

void Canvas::FitToScreen() {
  auto rt = rectTransform();
  // A canvas nested under an enabled one keeps its own layout.
  if (!rt || !isRootCanvas()) return;
  if (rt->anchorMin() != engine::Vector2{} || rt->anchorMax() != engine::Vector2{}) {
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
  }
  // Here and below, a setter runs only when the value differs, so a canvas that already fits is
  // not touched.
  if (rt->pivot() != engine::Vector2{0.5f, 0.5f}) rt->set_pivot({0.5f, 0.5f});
  if (rt->sizeDelta() != g_screen) rt->set_sizeDelta(g_screen);
  if (rt->localRotation() != engine::Quaternion::identity()) rt->SetLocalRotation(engine::Quaternion::identity());
  if (rt->localScale() != engine::Vector3::one()) rt->SetLocalScale(engine::Vector3::one());
  // With the pivot in the middle, a 1280 by 720 screen puts the canvas at (640, 360).
  engine::Vector3 centre{g_screen.x / 2, g_screen.y / 2, 0};
  if (rt->localPosition() != centre) rt->SetLocalPosition(centre);
}

void Canvas::FitRootCanvases() {
  for (auto& c : EnabledCanvases())
    if (c->isActiveAndEnabled()) c->FitToScreen();
}

void Canvas::ForceUpdateCanvases() {
  // Fitting comes first so that the update works with the current screen size.
  FitRootCanvases();
  CanvasUpdateRegistry::PerformUpdate();
}

void Canvas::OnEnable() {
  // Enabling again takes a new, higher number, so the order follows the latest enable.
  render_order_ = ++g_next_render_order;
  Enabled().push_back(std::static_pointer_cast<Canvas>(shared_from_this()));
  FitToScreen();
}

void Canvas::OnDisable() {
  auto& v = Enabled();
  // Also drops entries whose canvas is already gone.
  std::erase_if(v, [this](const std::weak_ptr<Canvas>& w) {
    auto c = w.lock();
    return !c || c.get() == this;
  });
}

}  // namespace platform::ui
