#include "shell/app_const.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "platform/engine/application.h"
#include "shell/script_cipher_constants.h"
#include "shell/xxtea.h"

namespace {

using App::AppConst;

std::string KeyFromSeed(std::int64_t seed) {
  std::uint8_t bytes[App::script_cipher::kKeyBytes];
  App::script_cipher::BuildKey(seed, bytes);
  return std::string(bytes, bytes + sizeof bytes);
}

TEST(AppConst, Constants) {
  EXPECT_EQ(AppConst::AppName, "Scripts/lua");
  EXPECT_EQ(AppConst::ApplicationName, "drovane");
  EXPECT_EQ(AppConst::ExtName, ".ostrel3d");
  EXPECT_EQ(AppConst::AssetDir, "StreamingAssets");
  EXPECT_TRUE(AppConst::WebUrl.starts_with("http://localhost:"));
}

TEST(AppConst, SwitchesStartAndToggle) {
  EXPECT_TRUE(AppConst::isnew());
  EXPECT_FALSE(AppConst::DebugMode());
  AppConst::set_DebugMode(true);
  AppConst::set_isnew(false);
  EXPECT_TRUE(AppConst::DebugMode());
  EXPECT_FALSE(AppConst::isnew());
  AppConst::set_DebugMode(false);
  AppConst::set_isnew(true);
}

TEST(AppConst, FrameworkRootFollowsDataPath) {
  platform::engine::AppSettings s{};
  s.dataPath = "/game/Data";
  platform::engine::Application::Configure(s);
  EXPECT_EQ(AppConst::FrameworkRoot(), "/game/Data/Scripts/lua");
}

TEST(AppConst, KeyIsSixteenPrintableCharactersAndStable) {
  const std::string key = AppConst::Etaew();
  ASSERT_EQ(key.size(), 16u);
  for (char c : key) EXPECT_TRUE(c > ' ' && c < 127) << int(c);
  EXPECT_EQ(AppConst::Etaew(), key);
  const auto bytes = AppConst::sfa();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), key);
  // The script loader's use: whatever is enciphered with the key comes back.
  const auto enc = XXTEA::Encrypt(std::string("return 1"), key);
  EXPECT_EQ(XXTEA::DecryptToString(enc, AppConst::Etaew()), "return 1");
}

// Pinned for fixed seeds (not the built-in one, which is a build setting):
// a change of the builder's constants shows here.
TEST(AppConst, KeyBuilderIsPinned) {
  EXPECT_EQ(KeyFromSeed(12345), "pR7T4=mNcD5A98z7");
  EXPECT_EQ(KeyFromSeed(1), ")pkP>C4Gu\"4kp.Jq");
  EXPECT_EQ(AppConst::getNum(0), 33);
  EXPECT_EQ(AppConst::getNum(1), 81);
  EXPECT_EQ(AppConst::getNum(7919), 60);
  EXPECT_EQ(AppConst::getNum(-5), -20);
}

// The step wraps in 64-bit arithmetic: seeds whose product overflows give
// the codes of the wrapped state, negative ones included.
TEST(AppConst, GetNumOfLargeAndNegativeSeeds) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {10000000000, -13},         {8400000000, -39}, {9000000000, 29}, {(std::int64_t{1} << 62) + 12345, 94},
      {123456789012345, 102},     {kMax, 78},        {kMin, -60},      {-1, -15},
  };
  for (const auto& [seed, code] : cases) EXPECT_EQ(AppConst::getNum(seed), code) << seed;
}

TEST(AppConst, EveryBuildableSeedGivesPrintableKeys) {
  for (std::int64_t seed : {std::int64_t{1}, std::int64_t{2}, std::int64_t{65535}, std::int64_t{1} << 30,
                            std::int64_t{2147483647}}) {
    for (char c : KeyFromSeed(seed)) EXPECT_TRUE(c > ' ' && c < 127) << seed;
  }
}

}  // namespace
