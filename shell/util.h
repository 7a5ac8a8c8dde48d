#pragma once
// File, folder and digest helpers for scripts. Folder errors are the file
// system's own (std::filesystem::filesystem_error); the digests raise
// std::runtime_error with their fixed prefixes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace App {

class Util {
 public:
  // Where the packaged content lives, as the engine addresses it on this platform.
  static std::string AppContentPath();

  // Removes the folder; with `recursive` everything in it, else it must be empty.
  static void Rmdir(const std::string& path, bool recursive);
  // Creates the folder and its missing parents; an existing folder is fine.
  static void Mkdir(const std::string& path);

  // These answer false instead of failing.
  static bool Exists(const std::string& path);
  static bool IsFile(const std::string& path);
  static bool IsDir(const std::string& path);

  // Bare names of the folder's files, then of its subfolders.
  static std::vector<std::string> Dir(const std::string& path);
  // Paths of the folder's files relative to it; recursive leaves out ".meta" files.
  static std::vector<std::string> FindFiles(const std::string& path, bool recursive);

  // 32 lower-case hex digits of the MD5 digest.
  static std::string md5(std::string_view text);
  // A missing array fails with "md5() fail, error: ...".
  static std::string md5(const std::vector<std::uint8_t>* bytes);
  // Reads the file read-only; fails with "md5file() fail, error: ...".
  static std::string md5file(const std::string& file);

  // To the engine log at information level, only while AppConst::DebugMode is set.
  static void LogInfo(std::string_view str);
};

}  // namespace App
