#include "platform/lua/registry.h"
#include "shell/script_export_lists.h"
#include "shell/wrap_shell_basics.h"

namespace App {

void WrapScriptExportLists(platform::lua::Registry& r) {
  r.cls<ScriptExportLists>("App.ScriptExportLists")
      .summary("The lists of tweening and skeletal-animation types exported to scripts.")
      .field("tween_export_list", &ScriptExportLists::tween_export_list)
      .field("skeleton_export_list", &ScriptExportLists::skeleton_export_list);
}

}  // namespace App
