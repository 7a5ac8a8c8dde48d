#pragma once
// Device queries for the shell and for scripts. Every call asks the engine
// again; nothing is cached.
#include <string>
#include <string_view>

namespace App {

class Device {
 public:
  // "mac", "windows", "ios", "android", "linux", "ps4", "xbox" or "unknown".
  static std::string Platform();
  // The engine's editor on macOS, Windows or Linux.
  static bool IsEditor();
  // The system's own short codes ("gr" for German), "en" when unmatched.
  static std::string Language();
  // "wifi", "4g" or "offline".
  static std::string Network();
  static std::string GetToAssetPath(std::string_view path);
  // Bundle folder in the writable data folder; "" off Android, iOS, Windows
  // and macOS.
  static std::string GetBundlePlatformRootPath();
  // Where the packaged assets are; "" off Android, iOS, Windows and macOS.
  static std::string GetStreamAssetPath();
  // path without its first 10 characters (UTF-16 code units), whatever they
  // are; "" for an empty path. Throws std::runtime_error("解析错误:" + path)
  // when path is shorter than 10 characters.
  static std::string GetInResoucesPath(std::string_view path);
};

}  // namespace App
