#pragma once
// The version check before the resource manager starts: compares the packaged
// "index.txt" with the hot-update overlay's, and puts the overlay folder in
// front of the bundle search only when main and minor versions are equal and
// the overlay's script version is greater. The check always ends by calling
// its callback once. Main thread only.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace App {

class Hotupdate {
 public:
  // One "index.txt": three texts each holding a decimal integer; none by
  // default.
  struct Index {
    std::optional<std::string> mainVersion;
    std::optional<std::string> minorVersion;
    std::optional<std::string> scriptVersion;
  };

  // Largest index.txt read; a bigger one is a failed read.
  static constexpr size_t kMaxIndexBytes = 64 * 1024;

  using Callback = std::function<void()>;
  // ok (read and parsed), main, minor, script; the numbers are 0 when not ok.
  using Handler = std::function<void(bool, int, int, int)>;

  // On Android the packaged index is read by a web request and the check
  // ends in a later frame; elsewhere it ends before Run returns. An error
  // raised by the callback reaches the caller of whoever calls it.
  static void Run(Callback callback);

  // Parses one index. On any failure (not a JSON object, a member missing,
  // not a text, not a signed 32-bit integer) all three are 0 and the result
  // is false; nothing is logged.
  static bool ParseIndex(std::string_view text, int& main, int& minor, int& script);
  // Reads the three members of a JSON object; none when the text is not one.
  static std::optional<Index> ReadIndex(std::string_view text);
  // A signed 32-bit integer with optional white space around it and an
  // optional leading sign, nothing else.
  static std::optional<int> ParseVersion(std::string_view text);

  // The writable data path + "/hotupdate/assets/".
  static std::string OverlayFolder();
  // The streaming-assets path + "/index.txt".
  static std::string StreamingIndexPath();

 private:
  static void LoadStreaming(const std::string& path, Handler handler);
  static void LoadIndexWeb(const std::string& path, Handler handler);
  static void LoadIndexFile(const std::string& path, Handler handler);
};

// Bytes of a text file as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16
// and UTF-32 ones are decoded; without a mark the bytes are taken as UTF-8.
std::string DecodeTextBytes(std::string_view bytes);

}  // namespace App
