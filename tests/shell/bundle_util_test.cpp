#include "shell/bundle_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using App::BundleUtil;

struct Case {
  std::string (*fn)(std::string_view);
  const char* in;
  const char* out;
};

TEST(BundleUtil, Names) {
  const Case cases[] = {
      {&BundleUtil::Res2Bundle, "UI\\Main/Btn", "res/ui-main-btn.ostrel3d"},
      {&BundleUtil::Res2Bundle, "", "res/.ostrel3d"},
      {&BundleUtil::Res2Bundle, "json/sdk/TapTap.json", "res/json-sdk-taptap.json.ostrel3d"},
      // ASCII folding: 'I' is 'i' whatever the device's language; other letters pass unchanged.
      {&BundleUtil::Res2Bundle, "ITEMS/Icon", "res/items-icon.ostrel3d"},
      {&BundleUtil::Res2Bundle, "Ärger/Ä", "res/Ärger-Ä.ostrel3d"},
      {&BundleUtil::Path2Bundle, "", "lua/lua.ostrel3d"},
      {&BundleUtil::Path2Bundle, "Game/UI", "lua/lua-game-ui.ostrel3d"},
      {&BundleUtil::Path2Bundle, "Game\\UI\\", "lua/lua-game-ui-.ostrel3d"},
      {&BundleUtil::File2Bundle, "Game/UI/main.lua", "lua/lua-game-ui.ostrel3d"},
      {&BundleUtil::File2Bundle, "/main.lua", "lua/lua.ostrel3d"},
      {&BundleUtil::File2Bundle, "Game\\UI\\main.lua", "lua/lua.ostrel3d"},
      {&BundleUtil::File2Bundle, "main.lua", "lua/lua.ostrel3d"},
      {&BundleUtil::File2Bundle, "", "lua/lua.ostrel3d"},
      {&BundleUtil::File2Bundle, "A\\B/c.lua", "lua/lua-a-b.ostrel3d"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.in;
}

}  // namespace
