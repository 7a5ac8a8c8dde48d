#pragma once
// Base of everything a canvas draws: colour, whether it catches pointer
// raycasts, and the mesh it builds when the canvas update asks for it.
#include <memory>

#include "platform/engine/math.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/vertex_helper.h"

namespace platform::ui {

class Canvas;

// A component that changes a graphic's mesh after the graphic built it
// (components on the same object, in component order).
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class Graphic : public UIBehaviour, public ICanvasElement {
 public:
  engine::Color color() const { return color_; }
  void set_color(engine::Color c);
  bool raycastTarget() const { return raycast_target_; }
  void set_raycastTarget(bool on) { raycast_target_ = on; }

  std::shared_ptr<RectTransform> rectTransform() const;
  // The nearest enabled canvas at or above the object.
  std::shared_ptr<Canvas> canvas() const;

  // The mesh of the last rebuild; empty while disabled.
  const UIMesh& mesh() const { return mesh_; }
  bool verticesDirty() const { return vertices_dirty_; }

  void SetAllDirty() { SetVerticesDirty(); }
  // Queues a graphic rebuild (only while active).
  virtual void SetVerticesDirty();

  // Whether a hit at the screen point counts, once the point is inside the
  // rectangle; every point does by default.
  virtual bool Raycast(engine::Vector2 screenPoint) const;

  void Rebuild(CanvasUpdate executing) override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsDestroyed() const override { return destroyed(); }
  std::shared_ptr<engine::Transform> canvasElementTransform() const override { return transform(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;

  // Fills `vh` with the graphic's geometry; by default one quad over the
  // rectangle in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);

 protected:
  virtual void UpdateGeometry();

 private:
  void MarkDirty();

  engine::Color color_ = engine::Color::white();
  bool raycast_target_ = true;
  bool vertices_dirty_ = false;
  VertexHelper vh_;
  UIMesh mesh_;
};

// The plain graphic: a coloured quad.
class Image : public Graphic {};

}  // namespace platform::ui
