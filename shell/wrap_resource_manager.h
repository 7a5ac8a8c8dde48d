#pragma once
// Script binding of the resource manager. The asset types it hands out are
// the engine's (platform/face/wrap_engine_assets.cpp).
namespace platform::lua {
class Registry;
}

namespace App {

void WrapResourceManager(platform::lua::Registry& r);

}  // namespace App
