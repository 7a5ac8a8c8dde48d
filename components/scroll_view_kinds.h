#pragma once
// The two scroll-view kinds the UI listener hands drags on to: the engine
// UI's ScrollRect and the system's own MyScrollRect.
#include <memory>

#include "platform/engine/game_object.h"

namespace App {

// A live ScrollRect on the object.
bool HasEngineScrollRect(const platform::engine::GameObject& go);
// A live MyScrollRect on the object.
bool HasMyScrollRect(const platform::engine::GameObject& go);
// Either kind, the engine's tested first.
bool CarriesScrollView(const platform::engine::GameObject& go);

}  // namespace App
