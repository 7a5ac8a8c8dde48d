#pragma once
// An invisible hit area: a UI graphic that catches pointer raycasts (it is
// a raycast target by default) and builds no geometry.
#include "platform/ui/graphic.h"

namespace App {

class BlankNode : public platform::ui::Graphic {
 public:
  void OnPopulateMesh(platform::ui::VertexHelper& vh) override;
};

}  // namespace App
