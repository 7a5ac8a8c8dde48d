#pragma once
// For targets whose reader opens a file: a folder of the fuzz process's own
// under the temporary folder, removed at exit, and the input written to a
// file in it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// Made on the first call (`target` names it); the same folder after that.
inline const std::filesystem::path& ScratchDir(const std::string& target) {
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("korvane_" + target + "_fuzz_" + std::to_string(::getpid()));
  // Registered once `root` is made, so it is removed before `root` goes.
  static const bool made = [] {
    std::filesystem::create_directories(root);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    });
    return true;
  }();
  (void)made;
  return root;
}

// Replaces `path` with the input's bytes.
inline void WriteInput(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace fuzz
