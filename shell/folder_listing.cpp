#include "shell/folder_listing.h"

#include <filesystem>

namespace App {

namespace fs = std::filesystem;

FolderListing ListFolder(const std::string& dir) {
  FolderListing out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::error_code ec;
    // A broken link or an entry gone meanwhile counts as a file, as a plain
    // listing would show it.
    if (entry.is_directory(ec))
      out.folders.push_back({entry.path().string(), entry.is_symlink(ec)});
    else
      out.files.push_back(entry.path().string());
  }
  return out;
}

std::string StripFolderPrefix(std::string entry, std::string_view prefix) {
  if (!prefix.empty() && entry.starts_with(prefix)) entry.erase(0, prefix.size());
  if (!entry.empty() && (entry.front() == '/' || entry.front() == '\\')) entry.erase(0, 1);
  return entry;
}

}  // namespace App
