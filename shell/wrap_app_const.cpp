#include <cstdint>

#include "platform/lua/registry.h"
#include "shell/app_const.h"
#include "shell/wrap_shell_basics.h"

namespace App {

// The script key (Etaew, sfa) stays on the native side: scripts have no use
// for it, and a script that can read it can decipher the whole bundle.
void WrapAppConst(platform::lua::Registry& r) {
  r.cls<AppConst>("App.AppConst")
      .ctor<>()
      .prop("AppName", [] { return AppConst::AppName; })
      .prop("ApplicationName", [] { return AppConst::ApplicationName; })
      .prop("ExtName", [] { return AppConst::ExtName; })
      .prop("AssetDir", [] { return AppConst::AssetDir; })
      .prop("WebUrl", [] { return AppConst::WebUrl; })
      .prop("FrameworkRoot", &AppConst::FrameworkRoot)
      .prop("isnew", &AppConst::isnew, &AppConst::set_isnew)
      .prop("DebugMode", &AppConst::DebugMode, &AppConst::set_DebugMode)
      .staticMethod("getNum", &AppConst::getNum);
}

}  // namespace App
