#pragma once
// Script bindings of the shell's basic classes: Device, ManualJsonSerializer,
// AppConst, SeedRandom and XXTEA.
namespace platform::lua {
class Registry;
}

namespace App {

void WrapDevice(platform::lua::Registry& r);
void WrapManualJsonSerializer(platform::lua::Registry& r);
void WrapAppConst(platform::lua::Registry& r);
void WrapSeedRandom(platform::lua::Registry& r);
void WrapXXTEA(platform::lua::Registry& r);

// All of the above.
void WrapShellBasics(platform::lua::Registry& r);

}  // namespace App
