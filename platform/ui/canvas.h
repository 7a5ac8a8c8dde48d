#pragma once
// A screen-space overlay canvas: a root canvas covers the screen, so world
// x and y under it are screen pixels from the bottom-left corner.
#include <memory>

#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"

namespace platform::ui {

enum class RenderMode { ScreenSpaceOverlay = 0 };

class Canvas : public UIBehaviour {
 public:
  RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }

  // Higher orders draw (and are hit) in front of lower ones; a nested
  // canvas sorts with its root.
  int sortingOrder() const { return sorting_order_; }
  void set_sortingOrder(int order) { sorting_order_ = order; }
  int sortingLayerID() const { return 0; }
  // Among canvases of equal sorting order, later enabled ones are in front.
  int renderOrder() const { return render_order_; }
  float scaleFactor() const { return 1.0f; }

  bool isRootCanvas() const;
  std::shared_ptr<Canvas> rootCanvas() const;
  std::shared_ptr<RectTransform> rectTransform() const;

  // Screen size in pixels (default 1280 x 720); root canvases follow it.
  static engine::Vector2 screenSize();
  static void SetScreenSize(engine::Vector2 size);

  // Fits every root canvas to the screen, then runs the queued rebuilds.
  static void ForceUpdateCanvases();
  static void FitRootCanvases();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void FitToScreen();

  int sorting_order_ = 0;
  int render_order_ = 0;
};

}  // namespace platform::ui
