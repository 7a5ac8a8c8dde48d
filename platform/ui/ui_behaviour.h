#pragma once
// Base of the UI's behaviours: activity, and the notice that the object's
// rectangle changed size.
#include "platform/engine/component.h"

namespace platform::ui {

class UIBehaviour : public engine::Behaviour {
 public:
  // Enabled on an active object; subclasses may add conditions.
  virtual bool IsActive() const { return isActiveAndEnabled(); }
  bool IsDestroyed() const { return destroyed(); }

  // The object's RectTransform changed its rectangle (size, anchors, pivot
  // or the parent's rectangle).
  virtual void OnRectTransformDimensionsChange() {}
};

}  // namespace platform::ui
