#include "platform/lua/registry.h"
#include "shell/hotupdate.h"
#include "shell/wrap_game.h"

namespace App {

void WrapHotupdate(platform::lua::Registry& r) {
  r.cls<Hotupdate>("App.Hotupdate")
      .ctor<>()
      .staticMethod("Run", [](Hotupdate::Callback callback) { Hotupdate::Run(std::move(callback)); });
  r.cls<Hotupdate::Index>("App.Hotupdate.Index")
      .ctor<>()
      .field("mainVersion", &Hotupdate::Index::mainVersion)
      .field("minorVersion", &Hotupdate::Index::minorVersion)
      .field("scriptVersion", &Hotupdate::Index::scriptVersion);
}

}  // namespace App
