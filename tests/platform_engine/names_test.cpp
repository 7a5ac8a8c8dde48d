/*
 * Checks how an asset path splits into file name, bare name and extension, and how language names
 * are matched.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/application.h"
#include "platform/engine/asset.h"

using namespace platform::engine;

// Case folding is ASCII only: bytes of UTF-8 names must pass unchanged.
TEST(AssetNames, PathPartsAndExtensionCase) {
  // Only the last extension is cut off and only the extension is lowered: "a/B.PNG" gives "B" and
  // ".png", and "main.lua.bytes" gives "main.lua". A leading dot does not start an extension, so
  // ".hidden" is all name.
  struct Case {
    const char* path;
    const char* file;
    const char* name;
    const char* ext;
  } cases[] = {
      {"Assets/Lua/main.lua.bytes", "main.lua.bytes", "main.lua", ".bytes"},
      {"a/B.PNG", "B.PNG", "B", ".png"},
      {"plain", "plain", "plain", ""},
      {"dir/.hidden", ".hidden", ".hidden", ""},
      {"Ü/Ärger.JSON", "Ärger.JSON", "Ärger", ".json"},
      {"x/y.\xC3\x9C", "y.\xC3\x9C", "y", ".\xC3\x9C"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Asset::FileNameOf(c.path), c.file);
    EXPECT_EQ(Asset::NameFromPath(c.path), c.name);
    EXPECT_EQ(Asset::ExtensionOf(c.path), c.ext);
  }
}

TEST(SystemLanguageNames, ParseIgnoresAsciiCaseOnly) {
  EXPECT_EQ(ParseSystemLanguage("chinesesimplified"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(ParseSystemLanguage("ENGLISH"), SystemLanguage::English);
  EXPECT_EQ(SystemLanguageName(*ParseSystemLanguage("tHaI")), "Thai");
  // The whole name must match: one letter short or one too many gives no language.
  EXPECT_FALSE(ParseSystemLanguage("Englis"));
  EXPECT_FALSE(ParseSystemLanguage("Englishh"));
  EXPECT_FALSE(ParseSystemLanguage(""));
}
