#pragma once
// One folder's entries split into files and subfolders, each group in the
// order the file system lists it. Entries are the folder's text joined with
// the entry's name. The file system's errors pass through.
#include <string>
#include <vector>

namespace App {

struct FolderListing {
  struct Folder {
    std::string path;
    bool link = false;  // a link to a folder
  };
  std::vector<std::string> files;
  std::vector<Folder> folders;
};

FolderListing ListFolder(const std::string& dir);

// `entry` without a leading `prefix` (once, at the start only) and then
// without one leading '/' or '\'.
std::string StripFolderPrefix(std::string entry, std::string_view prefix);

}  // namespace App
