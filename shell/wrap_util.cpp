#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/lua/registry.h"
#include "shell/util.h"
#include "shell/wrap_shell_basics.h"

namespace App {

void WrapUtil(platform::lua::Registry& r) {
  r.cls<Util>("App.Util")
      .summary("File, folder, digest and log helpers for scripts.")
      .ctor<>()
      .staticMethod("AppContentPath", &Util::AppContentPath)
      .staticMethod("Rmdir", &Util::Rmdir)
      .staticMethod("Mkdir", &Util::Mkdir)
      .staticMethod("Exists", &Util::Exists)
      .staticMethod("IsFile", &Util::IsFile)
      .staticMethod("IsDir", &Util::IsDir)
      .staticMethod("Dir", &Util::Dir)
      .staticMethod("FindFiles", &Util::FindFiles)
      // A Lua string takes the byte form (same digest); nil is a missing array.
      .staticMethod(
          "md5", [](std::string_view text) { return Util::md5(text); },
          [](const std::optional<std::vector<std::uint8_t>>& bytes) { return Util::md5(bytes ? &*bytes : nullptr); })
      .staticMethod("md5file", &Util::md5file)
      .staticMethod("LogInfo", &Util::LogInfo);
}

}  // namespace App
