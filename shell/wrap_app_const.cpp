#include <cstdint>
#include <vector>

#include "platform/lua/registry.h"
#include "shell/app_const.h"
#include "shell/wrap_shell_basics.h"

namespace App {

void WrapAppConst(platform::lua::Registry& r) {
  r.cls<AppConst>("App.AppConst")
      .summary("The framework constants: application and folder names, the web address, the debug switches and the "
               "script key.")
      .ctor<>()
      .prop("AppName", [] { return AppConst::AppName; })
      .prop("ApplicationName", [] { return AppConst::ApplicationName; })
      .prop("ExtName", [] { return AppConst::ExtName; })
      .prop("AssetDir", [] { return AppConst::AssetDir; })
      .prop("WebUrl", [] { return AppConst::WebUrl; })
      .prop("FrameworkRoot", &AppConst::FrameworkRoot)
      .prop("isnew", &AppConst::isnew, &AppConst::set_isnew)
      .prop("DebugMode", &AppConst::DebugMode, &AppConst::set_DebugMode)
      .staticMethod("Etaew", &AppConst::Etaew)
      // The key's bytes as a Lua string.
      .staticMethod("sfa",
                    [] {
                      const auto key = AppConst::sfa();
                      return std::vector<std::uint8_t>(key.begin(), key.end());
                    })
      .staticMethod("getNum", &AppConst::getNum);
}

}  // namespace App
