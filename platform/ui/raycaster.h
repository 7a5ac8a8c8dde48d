#pragma once
// Raycasters find what lies under a screen point. The event system asks
// every active one and merges their hits front-most first.
#include <memory>
#include <vector>

#include "platform/ui/event_data.h"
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
  struct Hit {
    std::shared_ptr<Graphic> graphic;
    int depth;
  };
  std::vector<Hit> hits_;  // reused between raycasts
};

}  // namespace platform::ui
