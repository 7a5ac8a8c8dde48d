#pragma once
// The app's folders inside GAME_DIR:
//   StreamingAssets/  the packaged folder ("index.txt", "assets/...")
//   Data/             the application data path (editor scripts under Scripts/lua/)
//   Persistent/       the writable data path (hot-update overlay, scene bundles, logs)
#include <string>
#include <variant>

namespace host {

struct GameDirLayout {
  std::string root;             // absolute, without a trailing '/'
  std::string streamingAssets;  // root + "/StreamingAssets"
  std::string data;             // root + "/Data"
  std::string persistent;       // root + "/Persistent"
};

// Checks that GAME_DIR is a readable folder and creates the missing Data/
// and Persistent/ folders. StreamingAssets/ is input and is never made: a
// game without it runs and reports its missing files itself. On failure,
// a one-line reason.
std::variant<GameDirLayout, std::string> LayOutGameDir(const std::string& gameDir);

}  // namespace host
