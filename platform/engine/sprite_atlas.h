#pragma once
// The late-binding sprite-atlas request: when a sprite refers to an atlas
// that is not loaded, the engine asks its listeners to hand the atlas over
// through a callback. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/asset.h"

namespace platform::engine {

class SpriteAtlasManager {
 public:
  using Callback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
  using Handler = std::function<void(const std::string& atlasName, const Callback& callback)>;

  // Listeners of the request; Add returns an id for Remove.
  static int AddAtlasRequested(Handler handler);
  static void RemoveAtlasRequested(int id);

  // What the engine does for an atlas that is not loaded: asks every
  // listener in the order added. False when nobody listens. An error
  // escaping a listener is reported and the others are still asked.
  static bool RequestAtlas(const std::string& atlasName, const Callback& callback);
};

}  // namespace platform::engine
