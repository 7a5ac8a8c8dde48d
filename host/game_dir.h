#pragma once
// The app's folders inside GAME_DIR:
//   StreamingAssets/  the packaged folder ("index.txt", "assets/...")
//   Data/             the application data path (editor scripts under Scripts/lua/)
//   Persistent/       the writable data path (hot-update overlay)
#include <string>
#include <variant>
#include <vector>

namespace host {

struct GameDirLayout {
  std::string root;             // absolute, without a trailing '/'
  std::string streamingAssets;  // root + "/StreamingAssets"
  std::string data;             // root + "/Data"
  std::string persistent;       // root + "/Persistent"
};

// Which game the folder must hold: a packaged one, or (editor platforms) the
// plain scripts under Data/Scripts/lua/.
enum class GameKind { Packaged, EditorScripts };

// Checks that GAME_DIR is a readable folder holding a game of that kind and
// gives its layout; it makes nothing. The reason is one line, naming the
// likely mistake (a source tree, a package written to GAME_DIR itself) when it
// can tell.
std::variant<GameDirLayout, std::string> LayOutGameDir(const std::string& gameDir,
                                                       GameKind kind);

// Creates the missing Data/ and Persistent/ folders: the ones it made, or the
// reason (then none of them is left).
std::variant<std::vector<std::string>, std::string> MakeWritableFolders(const GameDirLayout& layout);

// Removes folders MakeWritableFolders made, when the run is refused after all.
// Only empty ones go.
void RemoveMadeFolders(const std::vector<std::string>& made);

}  // namespace host
