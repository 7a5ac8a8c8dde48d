#include "shell/wrap_shell_basics.h"

namespace App {

void WrapShellBasics(platform::lua::Registry& r) {
  WrapDevice(r);
  WrapManualJsonSerializer(r);
  WrapAppConst(r);
  WrapSeedRandom(r);
  WrapXXTEA(r);
  WrapUtil(r);
  WrapFileWalker(r);
  WrapBundleUtil(r);
  WrapIAssetBundleManifest(r);
  WrapScriptExportLists(r);
}

}  // namespace App
