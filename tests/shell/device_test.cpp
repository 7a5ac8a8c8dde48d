#include "shell/device.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/application.h"

namespace {

using App::Device;
using platform::engine::AppSettings;
using platform::engine::Application;
using platform::engine::NetworkReachability;
using platform::engine::RuntimePlatform;
using platform::engine::SystemLanguage;

void Configure(RuntimePlatform platform, SystemLanguage language = SystemLanguage::English,
               NetworkReachability reach = NetworkReachability::NotReachable) {
  AppSettings s{};
  s.platform = platform;
  s.language = language;
  s.reachability = reach;
  s.dataPath = "/app/Data";
  s.streamingAssetsPath = "/app/StreamingAssets";
  s.persistentDataPath = "/app/Persistent";
  Application::Configure(s);
}

TEST(Device, PlatformTable) {
  struct Case {
    RuntimePlatform platform;
    const char* word;
    bool editor;
    const char* bundleRoot;
    const char* streamAssets;
  };
  const Case cases[] = {
      {RuntimePlatform::Android, "android", false, "/app/Persistent/Android/", "jar:file:///app/Data!/assets/"},
      {RuntimePlatform::IPhonePlayer, "ios", false, "/app/Persistent/IOS/", "/app/Data/Raw/"},
      {RuntimePlatform::WindowsEditor, "windows", true, "/app/Persistent/Editor/", "/app/StreamingAssets/"},
      {RuntimePlatform::WindowsPlayer, "windows", false, "/app/Persistent/Editor/", "/app/StreamingAssets/"},
      {RuntimePlatform::OSXEditor, "mac", true, "/app/Persistent/Editor/", "/app/StreamingAssets/"},
      {RuntimePlatform::OSXPlayer, "mac", false, "/app/Persistent/Editor/", "/app/StreamingAssets/"},
      {RuntimePlatform::LinuxEditor, "linux", true, "", ""},
      {RuntimePlatform::LinuxPlayer, "linux", false, "", ""},
      {RuntimePlatform::PS4, "ps4", false, "", ""},
      {RuntimePlatform::XboxOne, "xbox", false, "", ""},
      {static_cast<RuntimePlatform>(99), "unknown", false, "", ""},
  };
  for (const auto& c : cases) {
    Configure(c.platform);
    EXPECT_EQ(Device::Platform(), c.word);
    EXPECT_EQ(Device::IsEditor(), c.editor) << c.word;
    EXPECT_EQ(Device::GetBundlePlatformRootPath(), c.bundleRoot) << c.word;
    EXPECT_EQ(Device::GetStreamAssetPath(), c.streamAssets) << c.word;
  }
}

TEST(Device, AsksTheEngineEveryTime) {
  Configure(RuntimePlatform::Android);
  EXPECT_EQ(Device::Platform(), "android");
  Configure(RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Device::Platform(), "ios");
}

TEST(Device, LanguageTable) {
  struct Case {
    SystemLanguage language;
    const char* code;
  };
  const Case cases[] = {
      {SystemLanguage::Arabic, "ar"},     {SystemLanguage::Chinese, "cn"},
      {SystemLanguage::ChineseSimplified, "cn"}, {SystemLanguage::ChineseTraditional, "cn"},
      {SystemLanguage::French, "fr"},     {SystemLanguage::German, "gr"},
      {SystemLanguage::Italian, "it"},    {SystemLanguage::Japanese, "jp"},
      {SystemLanguage::Korean, "kr"},     {SystemLanguage::Portuguese, "pt"},
      {SystemLanguage::Russian, "ru"},    {SystemLanguage::Spanish, "sp"},
      {SystemLanguage::Thai, "th"},       {SystemLanguage::Turkish, "tr"},
      {SystemLanguage::Vietnamese, "vn"}, {SystemLanguage::English, "en"},
      {SystemLanguage::Greek, "en"},      {SystemLanguage::Unknown, "en"},
      {SystemLanguage::Hungarian, "en"},
  };
  for (const auto& c : cases) {
    Configure(RuntimePlatform::Android, c.language);
    EXPECT_EQ(Device::Language(), c.code) << static_cast<int>(c.language);
  }
}

TEST(Device, NetworkTable) {
  const std::pair<NetworkReachability, const char*> cases[] = {
      {NetworkReachability::ReachableViaLocalAreaNetwork, "wifi"},
      {NetworkReachability::ReachableViaCarrierDataNetwork, "4g"},
      {NetworkReachability::NotReachable, "offline"},
  };
  for (const auto& [reach, word] : cases) {
    Configure(RuntimePlatform::Android, SystemLanguage::English, reach);
    EXPECT_EQ(Device::Network(), word);
  }
}

TEST(Device, AssetPaths) {
  EXPECT_EQ(Device::GetToAssetPath("ui/icon.png"), "Assets/Resources/ui/icon.png");
  EXPECT_EQ(Device::GetToAssetPath(""), "Assets/Resources/");
}

TEST(Device, GetInResoucesPathDropsTenCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"Resources/ui/icon", "ui/icon"},
      {"Assets/Resources/ui", "ources/ui"},
      {"", ""},
      {"0123456789", ""},
      {"一二三四五六七八九十图标", "图标"},  // counted in UTF-16 units, not bytes
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "ab", "ab"},
      // The cut falls inside a surrogate pair: the half left over is U+FFFD.
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "a\xF0\x9F\x98\x80" "b",
       "\xEF\xBF\xBD" "b"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(Device::GetInResoucesPath(path), expected) << path;
}

TEST(Device, GetInResoucesPathOfShortPathRaises) {
  for (const std::string path : {"abc", "123456789", "图标"}) {
    try {
      Device::GetInResoucesPath(path);
      ADD_FAILURE() << path;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "解析错误:" + path);
    }
  }
}

}  // namespace
