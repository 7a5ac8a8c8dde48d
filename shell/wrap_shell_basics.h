#pragma once
// Script bindings of the shell's basic classes: Device, ManualJsonSerializer,
// AppConst, SeedRandom, XXTEA, the file, digest and bundle-name utilities, the
// bundle dependency list and the script export lists.
namespace platform::lua {
class Registry;
}

namespace App {

void WrapDevice(platform::lua::Registry& r);
void WrapManualJsonSerializer(platform::lua::Registry& r);
void WrapAppConst(platform::lua::Registry& r);
void WrapSeedRandom(platform::lua::Registry& r);
void WrapXXTEA(platform::lua::Registry& r);
void WrapUtil(platform::lua::Registry& r);
void WrapFileWalker(platform::lua::Registry& r);
void WrapBundleUtil(platform::lua::Registry& r);
void WrapIAssetBundleManifest(platform::lua::Registry& r);
void WrapScriptExportLists(platform::lua::Registry& r);

// All of the above.
void WrapShellBasics(platform::lua::Registry& r);

}  // namespace App
