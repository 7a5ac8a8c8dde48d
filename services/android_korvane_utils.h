#pragma once
// The scripts' calls of the app's own Java utility class com.korvane.Utils,
// passed on one for one. Nothing is caught: a class or method that cannot be
// reached, or a Java failure, reaches the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/java_class.h"

namespace App {

class AndroidKorvaneUtils {
 public:
  static bool isClassExist(const std::string& clsname);
  static void startVibrate(const std::vector<int64_t>& pattern, bool repeat);
  static void stopVibrate();
  static std::optional<std::string> getchannel();
  static std::optional<std::string> getcomment();
  static std::optional<std::string> getunique();
  static std::optional<std::string> getDeviceInfo();
  static float getbattery();
  static bool isWiFiEnabled();
  static bool isWWANEnabled();
  static int32_t getnetstate();
  // Logs "installApk " + path first, also when the Java call then fails.
  static void installApk(const std::string& path);

  // Forgets the class handle (tests that replace the Java side).
  static void ResetForTests();

 private:
  // The handle, made by the first caller and then only read.
  static platform::java::JavaClass Jc();
};

// The iOS counterpart offers nothing.
class IOSKorvaneUtils {};

// The distribution channel written into the installed package; none or
// empty when the package carries none. Every call asks again.
class ChannelReader {
 public:
  static std::optional<std::string> GetChannel();
};

// The application context through the engine's Android player class.
platform::java::JavaObject AndroidApplicationContext();

}  // namespace App
