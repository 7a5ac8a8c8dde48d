#include "platform/lua/registry.h"
#include "shell/file_walker.h"
#include "shell/wrap_shell_basics.h"

namespace App {

void WrapFileWalker(platform::lua::Registry& r) {
  r.cls<FileWalker>("App.FileWalker")
      .summary("Walks a folder tree and collects its folders and files.")
      .ctor<>()
      .method("Scan", &FileWalker::Scan)
      .field("paths", &FileWalker::paths)
      .field("files", &FileWalker::files);
}

}  // namespace App
