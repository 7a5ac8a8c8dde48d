#pragma once
// Depth-first scan of a folder tree: a folder's own files come before those
// of its subfolders. Entries keep the starting folder's text in front and
// have every '\' turned into '/'.
#include <string>
#include <vector>

namespace App {

class FileWalker {
 public:
  // Every folder below the starting one.
  std::vector<std::string> paths;
  // Every file except those whose extension is exactly ".meta".
  std::vector<std::string> files;

  // Empties both lists and fills them from `dir`; the file system's errors
  // pass through. Linked folders are listed but not entered, so a link
  // cycle cannot make the scan endless.
  void Scan(const std::string& dir);

 private:
  void Walk(const std::string& dir);
};

}  // namespace App
