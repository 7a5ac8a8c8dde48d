/*
 * Checks a game folder before a run and creates its writable subfolders. LayOutGameDir makes the
 * path absolute, sees that it can be listed, then lets CheckPackaged or CheckEditorScripts decide
 * whether the wanted kind of game is there. Those two return nothing on success and a hint
 * otherwise. MakeWritableFolders takes the finished layout, and the list it returns can go to
 * RemoveMadeFolders to undo its work.
 */
#include "host/game_dir.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

namespace {

// An error counts as no, so a folder that cannot be examined is treated like a missing one.
bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// GAME_DIR as the user wrote it, for the hints: "game/StreamingAssets".
std::string Shown(std::string gameDir, const char* sub) {
  while (gameDir.size() > 1 && gameDir.back() == '/') gameDir.pop_back();
  // The root folder already ends in a slash and gets no second one: "game//" gives
  // "game/StreamingAssets" and "/" gives "/StreamingAssets".
  if (gameDir != "/") gameDir += '/';
  return gameDir + sub;
}

bool HoldsPackage(const fs::path& streaming) {
  // Either sign is enough, so a package with only one of the two still passes.
  return Exists(streaming / "index.txt") || IsDir(streaming / "assets");
}

// Why `root` holds no packaged game, worded for its likely cause; nothing
// when it holds one.
std::optional<std::string> CheckPackaged(const fs::path& root, const std::string& gameDir) {
  const fs::path streaming = root / "StreamingAssets";
  if (HoldsPackage(streaming)) return std::nullopt;
  const std::string sa = Shown(gameDir, "StreamingAssets");
  const std::string missing =
      Exists(streaming) ? sa + " holds neither index.txt nor assets/" : sa + " is missing";
  // The first match decides the hint. A folder with both lua/main.lua and assets/ is called a
  // source tree, so the more telling signs must stay ahead of the general message at the end.
  if (Exists(root / "lua" / "main.lua"))
    return Shown(gameDir, "lua/main.lua") +
           " is here: this is a source tree, pack it first (korvane-pack SRC_DIR GAME_DIR/StreamingAssets)";
  if (IsDir(root / "assets")) return missing + ", but " + Shown(gameDir, "assets/") + " is here: pack into GAME_DIR/StreamingAssets";
  if (Exists(root / "index.txt"))
    return missing + ", but " + Shown(gameDir, "index.txt") + " is here: pack into GAME_DIR/StreamingAssets";
  if (IsDir(root / "Data" / "Scripts" / "lua"))
    return missing + ", but " + Shown(gameDir, "Data/Scripts/lua/") +
           " is here: editor scripts run with --platform linux-editor, windows-editor or mac-editor";
  return missing + ": pack the game into it (korvane-pack SRC_DIR GAME_DIR/StreamingAssets)";
}

// Editor runs read plain scripts from Data/Scripts/lua/.
std::optional<std::string> CheckEditorScripts(const fs::path& root, const std::string& gameDir) {
  // Only the folder is looked for; an empty one passes.
  if (IsDir(root / "Data" / "Scripts" / "lua")) return std::nullopt;
  const std::string missing = Shown(gameDir, "Data/Scripts/lua/") + " is missing";
  if (Exists(root / "lua" / "main.lua"))
    return missing + ", but " + Shown(gameDir, "lua/main.lua") +
           " is here: editor runs read the scripts from GAME_DIR/Data/Scripts/lua/; copy or link the source tree's "
           "lua/ folder there";
  if (HoldsPackage(root / "StreamingAssets"))
    return missing + ", but " + Shown(gameDir, "StreamingAssets/") +
           " holds a packaged game: editor platforms use no bundles; run it with a player platform such as android";
  return missing + ": editor platforms read the game's scripts from there (module a.b is Data/Scripts/lua/a/b.lua)";
}

}  // namespace

std::variant<GameDirLayout, std::string> LayOutGameDir(const std::string& gameDir, GameKind kind) {
  std::error_code ec;
  fs::path root = fs::absolute(gameDir, ec);
  if (ec) return "cannot read GAME_DIR '" + gameDir + "': " + ec.message();
  root = root.lexically_normal();
  // After a trailing slash the path has an empty last part, so "/srv/game/" is cut to "/srv/game".
  // The file system root has no last part either and must be left alone.
  if (root.has_filename() == false && root != root.root_path()) root = root.parent_path();
  auto st = fs::status(root, ec);
  // A failed status query is also reported as a missing folder.
  if (ec || !fs::exists(st)) return "cannot read GAME_DIR '" + gameDir + "': no such folder";
  if (!fs::is_directory(st)) return "cannot read GAME_DIR '" + gameDir + "': not a folder";
  // The iterator is never read. Opening it shows whether the folder can be listed, which the
  // status alone does not tell.
  fs::directory_iterator probe(root, ec);
  if (ec) return "cannot read GAME_DIR '" + gameDir + "': " + ec.message();

  GameDirLayout layout;
  layout.root = root.string();
  layout.streamingAssets = (root / "StreamingAssets").string();
  layout.data = (root / "Data").string();
  layout.persistent = (root / "Persistent").string();
  // A missing StreamingAssets passes here and is left to the check of the game's kind, which can
  // word a better hint.
  if (Exists(layout.streamingAssets) && !IsDir(layout.streamingAssets))
    return "cannot use GAME_DIR '" + gameDir + "': " + layout.streamingAssets + " is not a folder";
  // Data and Persistent may be missing, as MakeWritableFolders creates them later, but a plain
  // file in their place would block that.
  for (const std::string* dir : {&layout.data, &layout.persistent})
    if (Exists(*dir) && !IsDir(*dir)) return "cannot use GAME_DIR '" + gameDir + "': " + *dir + " is not a folder";
  auto refused = kind == GameKind::Packaged ? CheckPackaged(root, gameDir) : CheckEditorScripts(root, gameDir);
  if (refused) return *refused;
  return layout;
}

std::variant<std::vector<std::string>, std::string> MakeWritableFolders(const GameDirLayout& layout) {
  std::vector<std::string> made;
  for (const std::string* dir : {&layout.data, &layout.persistent}) {
    // Folders that were already there stay off the list, so undoing the work cannot remove them.
    if (IsDir(*dir)) continue;
    std::error_code ec;
    fs::create_directory(*dir, ec);
    if (ec) {
      // If Data was made and Persistent then fails, Data is removed again before the reason is
      // returned.
      RemoveMadeFolders(made);
      return "cannot create " + *dir + ": " + ec.message();
    }
    made.push_back(*dir);
  }
  return made;
}

void RemoveMadeFolders(const std::vector<std::string>& made) {
  std::error_code ec;
  // Goes from last made to first and ignores errors, so a folder that has gained content stays and
  // the others are still tried.
  for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);
}

}  // namespace host
