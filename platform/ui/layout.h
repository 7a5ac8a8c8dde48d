#pragma once
// The UI's layout: elements report their sizes, controllers place
// rectangles, and the rebuilder runs both over a layout root. A rebuild
// goes calculate-horizontal, control-horizontal, calculate-vertical,
// control-vertical; it descends into children only through layout groups.
#include <memory>

#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  // -1 means no preference.
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  virtual int layoutPriority() const = 0;
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller that lays out its children: a rebuild goes on into them.
class ILayoutGroup : public ILayoutController {};

class LayoutRebuilder : public ICanvasElement {
 public:
  explicit LayoutRebuilder(std::shared_ptr<RectTransform> root) : root_(std::move(root)) {}

  // Queues the layout root of `rect` (the topmost ancestor reached through
  // parents that carry an enabled layout group) for the next layout
  // update; once per root. Marks made while layouts are being rebuilt are
  // dropped: the rebuild under way already covers them.
  static void MarkLayoutForRebuild(const std::shared_ptr<RectTransform>& rect);
  // Runs the layout of `rect` and what its groups lay out, now.
  static void ForceRebuildLayoutImmediate(const std::shared_ptr<RectTransform>& rect);

  void Rebuild(CanvasUpdate executing) override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsDestroyed() const override;
  std::shared_ptr<engine::Transform> canvasElementTransform() const override { return root_; }

 private:
  std::shared_ptr<RectTransform> root_;
};

}  // namespace platform::ui
