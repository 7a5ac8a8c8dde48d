#pragma once
// The engine's null test for scripts: a missing reference or a destroyed
// engine object that someone still holds.
#include <memory>

#include "platform/engine/object.h"

namespace App {

class OstrelEngineObjectExtention {
 public:
  static bool IsNull(const std::shared_ptr<platform::engine::Object>& o) { return platform::engine::IsNull(o); }
};

}  // namespace App
