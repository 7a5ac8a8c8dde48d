#include "shell/device.h"

#include <iterator>
#include <stdexcept>

#include <utf8.h>

#include "platform/engine/application.h"

namespace App {

namespace engine = platform::engine;
using engine::Application;
using engine::RuntimePlatform;
using engine::SystemLanguage;

std::string Device::Platform() {
  switch (Application::platform()) {
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::OSXPlayer: return "mac";
    case RuntimePlatform::WindowsPlayer:
    case RuntimePlatform::WindowsEditor: return "windows";
    case RuntimePlatform::IPhonePlayer: return "ios";
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::LinuxPlayer:
    case RuntimePlatform::LinuxEditor: return "linux";
    case RuntimePlatform::PS4: return "ps4";
    case RuntimePlatform::XboxOne: return "xbox";
  }
  return "unknown";
}

bool Device::IsEditor() { return Application::isEditor(); }

std::string Device::Language() {
  switch (Application::systemLanguage()) {
    case SystemLanguage::Arabic: return "ar";
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional: return "cn";
    case SystemLanguage::French: return "fr";
    case SystemLanguage::German: return "gr";
    case SystemLanguage::Italian: return "it";
    case SystemLanguage::Japanese: return "jp";
    case SystemLanguage::Korean: return "kr";
    case SystemLanguage::Portuguese: return "pt";
    case SystemLanguage::Russian: return "ru";
    case SystemLanguage::Spanish: return "sp";
    case SystemLanguage::Thai: return "th";
    case SystemLanguage::Turkish: return "tr";
    case SystemLanguage::Vietnamese: return "vn";
    default: return "en";
  }
}

std::string Device::Network() {
  switch (Application::internetReachability()) {
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "4g";
    default: return "offline";
  }
}

std::string Device::GetToAssetPath(std::string_view path) {
  std::string out = "Assets/Resources/";
  out += path;
  return out;
}

std::string Device::GetBundlePlatformRootPath() {
  const std::string p = Platform();
  if (p == "android") return Application::persistentDataPath() + "/Android/";
  if (p == "ios") return Application::persistentDataPath() + "/IOS/";
  if (p == "windows" || p == "mac") return Application::persistentDataPath() + "/Editor/";
  return "";
}

std::string Device::GetStreamAssetPath() {
  const std::string p = Platform();
  if (p == "android") return "jar:file://" + Application::dataPath() + "!/assets/";
  if (p == "ios") return Application::dataPath() + "/Raw/";
  if (p == "windows" || p == "mac") return Application::streamingAssetsPath() + "/";
  return "";
}

std::string Device::GetInResoucesPath(std::string_view path) {
  constexpr std::size_t kDropped = 10;  // the length of "Resources/"
  if (path.empty()) return "";
  // Engine texts count UTF-16 code units.
  std::string valid;
  if (!utf8::is_valid(path.begin(), path.end())) {
    utf8::replace_invalid(path.begin(), path.end(), std::back_inserter(valid), 0xFFFDu);
    path = valid;
  }
  std::u16string units;
  utf8::utf8to16(path.begin(), path.end(), std::back_inserter(units));
  if (units.size() < kDropped) throw std::runtime_error("解析错误:" + std::string(path));
  // A cut through a surrogate pair leaves half a character: it becomes U+FFFD.
  std::size_t from = kDropped;
  std::string out;
  if (from < units.size() && units[from] >= 0xDC00 && units[from] <= 0xDFFF) {
    out = "\xEF\xBF\xBD";
    ++from;
  }
  utf8::utf16to8(units.begin() + static_cast<std::ptrdiff_t>(from), units.end(),
                 std::back_inserter(out));
  return out;
}

}  // namespace App
