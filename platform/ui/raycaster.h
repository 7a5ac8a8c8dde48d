#pragma once
// Raycasters find what lies under a screen point. The event system asks
// every active one and merges their hits front-most first.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/event_data.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"

namespace platform::ui {

class Canvas;
class Graphic;

class BaseRaycaster : public UIBehaviour {
 public:
  // Appends this raycaster's hits at eventData.position, front-most first.
  virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;

  // Between raycasters: higher priorities are in front.
  virtual int sortOrderPriority() const { return 0; }
  virtual int renderOrderPriority() const { return 0; }
  // The raycaster of the outermost canvas this one sits in; depths are
  // comparable only under one root.
  virtual std::shared_ptr<BaseRaycaster> rootRaycaster() const;

  // Enabled raycasters, in the order they were enabled.
  static std::vector<std::shared_ptr<BaseRaycaster>> All();
  // The same into `out` (cleared first), reusing its storage.
  static void All(std::vector<std::shared_ptr<BaseRaycaster>>& out);

  void OnEnable() override;
  void OnDisable() override;
};

// Hits the graphics of its canvas: active, enabled, raycast targets whose
// rectangle holds the point. Later siblings and deeper objects draw on top,
// so they come first.
class GraphicRaycaster : public BaseRaycaster {
 public:
  void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;

  int sortOrderPriority() const override;
  int renderOrderPriority() const override;
  std::shared_ptr<BaseRaycaster> rootRaycaster() const override;

  std::shared_ptr<Canvas> canvas() const;

 private:
  // Every enabled graphic this canvas draws, in draw order, with its
  // screen bounds; rebuilt when the hierarchy changed since.
  // One transform of a target's chain, its rotation inverted beforehand.
  struct Level {
    engine::Vector3 position;
    engine::Quaternion rotation, inverse;
    engine::Vector3 scale;
  };
  struct Target {
    std::weak_ptr<Graphic> graphic;
    std::weak_ptr<RectTransform> rect_transform;
    Rect rect;  // its local rectangle
    uint32_t first_level, levels;  // in levels_, the graphic's own first
    int depth;
    engine::Vector3 normal;  // world normal of the graphic
  };
  // Screen bounds of targets_[i], apart so the scan stays in cache; the
  // whole plane where the exact test must decide every point.
  struct Bounds {
    float min_x, min_y, max_x, max_y;
  };
  struct Hit {
    std::shared_ptr<Graphic> graphic;
    int depth;
    engine::Vector3 normal;
    bool has_local;  // `local` is the point in the plane of targets_[target]
    engine::Vector2 local;
    size_t target;
  };
  bool LocalPoint(const Target& t, engine::Vector2 screenPoint, engine::Vector2& local) const;
  engine::Vector3 WorldPoint(const Target& t, engine::Vector2 local) const;
  void RebuildTargets(const std::shared_ptr<engine::GameObject>& root_go, const Canvas* root, const Canvas* own);

  std::vector<Target> targets_;
  std::vector<Bounds> bounds_;
  std::vector<Level> levels_;
  uint64_t targets_epoch_ = 0;
  bool targets_valid_ = false;
  const Canvas* targets_root_ = nullptr;
  std::vector<Hit> hits_;  // reused between raycasts
};

}  // namespace platform::ui
