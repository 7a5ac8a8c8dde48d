#include "host/game_dir.h"

#include <filesystem>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

std::variant<GameDirLayout, std::string> LayOutGameDir(const std::string& gameDir) {
  std::error_code ec;
  fs::path root = fs::absolute(gameDir, ec);
  if (ec) return "cannot read GAME_DIR '" + gameDir + "': " + ec.message();
  root = root.lexically_normal();
  if (root.has_filename() == false && root != root.root_path()) root = root.parent_path();
  auto st = fs::status(root, ec);
  if (ec || !fs::exists(st)) return "cannot read GAME_DIR '" + gameDir + "': no such folder";
  if (!fs::is_directory(st)) return "cannot read GAME_DIR '" + gameDir + "': not a folder";
  fs::directory_iterator probe(root, ec);
  if (ec) return "cannot read GAME_DIR '" + gameDir + "': " + ec.message();

  GameDirLayout layout;
  layout.root = root.string();
  layout.streamingAssets = (root / "StreamingAssets").string();
  layout.data = (root / "Data").string();
  layout.persistent = (root / "Persistent").string();
  for (const std::string* dir : {&layout.data, &layout.persistent}) {
    if (fs::is_directory(*dir, ec)) continue;
    if (fs::exists(*dir, ec)) return "cannot use GAME_DIR '" + gameDir + "': " + *dir + " is not a folder";
    fs::create_directories(*dir, ec);
    if (ec) return "cannot create " + *dir + ": " + ec.message();
  }
  if (fs::exists(layout.streamingAssets, ec) && !fs::is_directory(layout.streamingAssets, ec))
    return "cannot use GAME_DIR '" + gameDir + "': " + layout.streamingAssets + " is not a folder";
  return layout;
}

}  // namespace host
