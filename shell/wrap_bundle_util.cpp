#include "platform/lua/registry.h"
#include "shell/bundle_util.h"
#include "shell/wrap_shell_basics.h"

namespace App {

void WrapBundleUtil(platform::lua::Registry& r) {
  r.cls<BundleUtil>("App.BundleUtil")
      .summary("Bundle names from resource names, paths and file names.")
      .ctor<>()
      .staticMethod("Res2Bundle", &BundleUtil::Res2Bundle)
      .staticMethod("Path2Bundle", &BundleUtil::Path2Bundle)
      .staticMethod("File2Bundle", &BundleUtil::File2Bundle);
}

}  // namespace App
