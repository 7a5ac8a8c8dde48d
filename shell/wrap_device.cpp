#include <optional>
#include <string>

#include "platform/lua/registry.h"
#include "shell/device.h"
#include "shell/wrap_shell_basics.h"

namespace App {

void WrapDevice(platform::lua::Registry& r) {
  r.cls<Device>("App.Device")
      .summary("The running device: platform, editor or not, language, network and the app's folders.")
      .ctor<>()
      .staticMethod("Platform", &Device::Platform)
      .staticMethod("IsEditor", &Device::IsEditor)
      .staticMethod("Language", &Device::Language)
      .staticMethod("Network", &Device::Network)
      .staticMethod("GetToAssetPath",
                    [](std::optional<std::string> path) { return Device::GetToAssetPath(path.value_or("")); })
      .staticMethod("GetBundlePlatformRootPath", &Device::GetBundlePlatformRootPath)
      .staticMethod("GetStreamAssetPath", &Device::GetStreamAssetPath)
      .staticMethod("GetInResoucesPath",
                    [](std::optional<std::string> path) { return Device::GetInResoucesPath(path.value_or("")); });
}

}  // namespace App
