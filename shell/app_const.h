#pragma once
// Framework constants and switches, and the builder of the script key. The
// key is computed anew on every call and never kept.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace App {

class AppConst {
 public:
  static constexpr std::string_view AppName = "Scripts/lua";
  static constexpr std::string_view ApplicationName = "drovane";
  static constexpr std::string_view ExtName = ".ostrel3d";
  static constexpr std::string_view AssetDir = "StreamingAssets";
  // Local development address for scripts; nothing here connects to it.
  static constexpr std::string_view WebUrl = "http://localhost:6688/";

  // The application data path + "/Scripts/lua".
  static std::string FrameworkRoot();

  // Read and written by scripts only; starts true.
  static bool isnew() { return isnew_.load(std::memory_order_relaxed); }
  static void set_isnew(bool value) { isnew_.store(value, std::memory_order_relaxed); }
  // Gates the file utilities' information log; starts false.
  static bool DebugMode() { return debugMode_.load(std::memory_order_relaxed); }
  static void set_DebugMode(bool value) { debugMode_.store(value, std::memory_order_relaxed); }

  // The script key: 16 printable ASCII characters. Stateless; any thread.
  static std::string Etaew();
  // The script key's 16 bytes.
  static std::array<std::uint8_t, 16> sfa();
  // One key character code from a widened generator step.
  static std::int64_t getNum(std::int64_t seed);

 private:
  static inline std::atomic<bool> isnew_{true};
  static inline std::atomic<bool> debugMode_{false};
};

}  // namespace App
