#pragma once
// Elements that need their layout or their graphics rebuilt before the
// canvases draw. Once a frame, in the player's canvas update phase, queued
// layouts are rebuilt (parents before children, pre-layout, layout,
// post-layout), then queued graphics (pre-render, late pre-render).
#include <memory>

#include "platform/engine/transform.h"

namespace platform::engine {
class Player;
}

namespace platform::ui {

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };

class ICanvasElement {
 public:
  virtual ~ICanvasElement() = default;
  virtual void Rebuild(CanvasUpdate executing) = 0;
  virtual void LayoutComplete() = 0;
  virtual void GraphicUpdateComplete() = 0;
  virtual bool IsDestroyed() const = 0;
  // The transform whose depth orders layout rebuilds.
  virtual std::shared_ptr<engine::Transform> canvasElementTransform() const = 0;
};

class CanvasUpdateRegistry {
 public:
  // Queue an element; false when it already is, or when the queue is being
  // rebuilt right now (an error is logged then: the element would be lost).
  static bool RegisterCanvasElementForLayoutRebuild(const std::shared_ptr<ICanvasElement>& element);
  static bool RegisterCanvasElementForGraphicRebuild(const std::shared_ptr<ICanvasElement>& element);
  // Takes the element out of both queues, also in the middle of a rebuild.
  static void UnRegisterCanvasElementForRebuild(const ICanvasElement* element);

  static bool IsRebuildingLayout();
  static bool IsRebuildingGraphics();
  static bool IsQueuedForLayout(const ICanvasElement* element);
  static bool IsQueuedForGraphics(const ICanvasElement* element);

  // Runs the queued rebuilds now: layouts, then graphics. A call made
  // during a rebuild does nothing. Errors of one element are reported and
  // the others go on.
  static void PerformUpdate();
  static void PerformLayoutUpdate();
  static void PerformGraphicUpdate();

  // Hooks the canvas update into the player's two canvas phases (root
  // canvases fitted to the screen, then layouts; then graphics). Call it
  // once per player.
  static void Install(engine::Player& player);

  // Empties both queues (tests, scene teardown).
  static void Clear();
};

}  // namespace platform::ui
