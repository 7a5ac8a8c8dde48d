#include "shell/file_walker.h"

#include <algorithm>
#include <filesystem>

#include "shell/folder_listing.h"

namespace App {

namespace {

std::string Slashed(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// The text from the name's last '.', so ".meta" alone counts as a ".meta" file.
bool IsMetaFile(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const auto dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot, std::string::npos, ".meta") == 0;
}

}  // namespace

void FileWalker::Scan(const std::string& dir) {
  paths.clear();
  files.clear();
  Walk(dir);
}

void FileWalker::Walk(const std::string& dir) {
  const FolderListing listing = ListFolder(dir);
  for (const auto& f : listing.files)
    if (!IsMetaFile(f)) files.push_back(Slashed(f));
  for (const auto& sub : listing.folders) {
    paths.push_back(Slashed(sub.path));
    if (!sub.link) Walk(sub.path);
  }
}

}  // namespace App
