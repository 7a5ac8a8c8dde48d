#include "platform/ui/graphic.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

void Graphic::set_color(engine::Color c) {
  if (color_ == c) return;
  color_ = c;
  SetVerticesDirty();
}

std::shared_ptr<RectTransform> Graphic::rectTransform() const {
  return std::dynamic_pointer_cast<RectTransform>(transform());
}

std::shared_ptr<Canvas> Graphic::canvas() const {
  for (auto t = transform(); t; t = t->parent()) {
    auto go = t->gameObject();
    if (!go) break;
    for (auto& c : go->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

void Graphic::SetVerticesDirty() {
  if (IsActive()) MarkDirty();
}

void Graphic::MarkDirty() {
  vertices_dirty_ = true;
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(
      std::dynamic_pointer_cast<ICanvasElement>(shared_from_this()));
}

bool Graphic::Raycast(engine::Vector2) const { return true; }

void Graphic::Rebuild(CanvasUpdate executing) {
  if (executing != CanvasUpdate::PreRender || !vertices_dirty_) return;
  vertices_dirty_ = false;
  UpdateGeometry();
}

void Graphic::UpdateGeometry() {
  vh_.Clear();
  auto rt = rectTransform();
  if (rt && rt->rect().width >= 0 && rt->rect().height >= 0) OnPopulateMesh(vh_);
  if (auto go = gameObject()) {
    for (auto& c : go->components()) {
      auto* mod = dynamic_cast<IMeshModifier*>(c.get());
      if (!mod) continue;
      if (auto* b = dynamic_cast<engine::Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
      mod->ModifyMesh(vh_);
    }
  }
  vh_.FillMesh(mesh_);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  auto rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  vh.AddVert({r.xMin(), r.yMin(), 0}, color_, {0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, color_, {0, 1});
  vh.AddVert({r.xMax(), r.yMax(), 0}, color_, {1, 1});
  vh.AddVert({r.xMax(), r.yMin(), 0}, color_, {1, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void Graphic::OnEnable() { MarkDirty(); }

void Graphic::OnDisable() {
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  vertices_dirty_ = false;
  mesh_ = UIMesh{};
}

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }

}  // namespace platform::ui
