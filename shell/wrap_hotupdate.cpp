#include "platform/lua/registry.h"
#include "shell/hotupdate.h"
#include "shell/wrap_game.h"

namespace App {

void WrapHotupdate(platform::lua::Registry& r) {
  r.cls<Hotupdate>("App.Hotupdate")
      .summary("The version check that decides whether the hot-update folder goes in front of the bundle search.")
      .ctor<>()
      .staticMethod("Run", [](Hotupdate::Callback callback) { Hotupdate::Run(std::move(callback)); });
  r.cls<Hotupdate::Index>("App.Hotupdate.Index")
      .summary("One version index: main, minor and script version.")
      .ctor<>()
      .field("mainVersion", &Hotupdate::Index::mainVersion)
      .field("minorVersion", &Hotupdate::Index::minorVersion)
      .field("scriptVersion", &Hotupdate::Index::scriptVersion);
}

}  // namespace App
