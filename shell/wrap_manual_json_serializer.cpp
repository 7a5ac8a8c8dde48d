#include <optional>
#include <string>
#include <string_view>

#include "platform/lua/registry.h"
#include "shell/manual_json_serializer.h"
#include "shell/wrap_shell_basics.h"
#include "shell/wrap_text_map.h"

namespace App {

void WrapManualJsonSerializer(platform::lua::Registry& r) {
  r.cls<ManualJsonSerializer>("App.ManualJsonSerializer")
      .ctor<>()
      // nil writes "{}" like an empty map.
      .staticMethod("Serialize",
                    [](std::optional<TextMap> dictionary) {
                      return dictionary ? ManualJsonSerializer::Serialize(*dictionary) : std::string("{}");
                    })
      .staticMethod("Deserialize", [](std::string_view json) { return ManualJsonSerializer::Deserialize(json); });
}

}  // namespace App
