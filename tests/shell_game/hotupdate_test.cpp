#include "shell/hotupdate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/engine/log.h"
#include "shell/resource_manager.h"

namespace App {
namespace {

using platform::engine::LogCapture;
using platform::engine::RuntimePlatform;
namespace fs = std::filesystem;

TEST(HotupdateParseVersion, SignedDecimalWithSpaceAroundAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"7", 7},
      {" 7 ", 7},
      {"\t+7\r\n", 7},
      {"-12", -12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"7a", std::nullopt},
      {"1 2", std::nullopt},
      {"1.0", std::nullopt},
      {"0x10", std::nullopt},
      {"+-1", std::nullopt},
      {"\xD9\xA3", std::nullopt},  // ARABIC-INDIC DIGIT THREE
  };
  for (auto& c : cases) EXPECT_EQ(Hotupdate::ParseVersion(c.text), c.value) << "'" << c.text << "'";
}

TEST(HotupdateParseIndex, ReadsTheThreeVersionTexts) {
  int main = -1, minor = -1, script = -1;
  EXPECT_TRUE(Hotupdate::ParseIndex(
      R"({"mainVersion":" 1 ","minorVersion":"+2","scriptVersion":"-10","other":[1,2],"note":"x"})", main, minor,
      script));
  EXPECT_EQ(main, 1);
  EXPECT_EQ(minor, 2);
  EXPECT_EQ(script, -10);
}

TEST(HotupdateParseIndex, AnyFailureGivesFalseAndZeros) {
  const char* cases[] = {
      "",
      "not json",
      "[\"1\",\"2\",\"3\"]",
      "\"1.2.3\"",
      R"({"mainVersion":"1","minorVersion":"2"})",                        // missing
      R"({"mainVersion":1,"minorVersion":"2","scriptVersion":"3"})",      // a number, not a text
      R"({"mainVersion":null,"minorVersion":"2","scriptVersion":"3"})",   // null
      R"({"mainVersion":"1","minorVersion":"2","scriptVersion":"3a"})",   // letters after the digits
      R"({"mainVersion":"1","minorVersion":"","scriptVersion":"3"})",     // empty
      R"({"mainVersion":"1","minorVersion":"2","scriptVersion":"4294967296"})",
      R"({"mainVersion":"1","minorVersion":"2","scriptVersion":"3")",     // cut short
  };
  // The overlay's index comes from outside: nesting far deeper than any
  // index is refused like other bad text, without exhausting the stack.
  const std::string deep[] = {
      std::string(1 << 18, '['),
      std::string(1 << 18, '[') + std::string(1 << 18, ']'),
      [] {
        std::string s;
        for (int i = 0; i < (1 << 17); ++i) s += "{\"a\":";
        return s;
      }(),
  };
  LogCapture log;
  std::vector<std::string> texts(std::begin(cases), std::end(cases));
  texts.insert(texts.end(), std::begin(deep), std::end(deep));
  for (const std::string& text : texts) {
    const std::string shown = text.substr(0, 40);
    int main = -1, minor = -1, script = -1;
    EXPECT_FALSE(Hotupdate::ParseIndex(text, main, minor, script)) << shown;
    EXPECT_EQ(main, 0) << shown;
    EXPECT_EQ(minor, 0) << shown;
    EXPECT_EQ(script, 0) << shown;
  }
  EXPECT_TRUE(log.Entries().empty());  // no message of its own
}

TEST(HotupdateParseIndex, AMemberGivenTwiceTakesTheLaterValue) {
  int main, minor, script;
  EXPECT_TRUE(Hotupdate::ParseIndex(R"({"mainVersion":"1","minorVersion":"2","scriptVersion":"3","mainVersion":"4"})",
                                    main, minor, script));
  EXPECT_EQ(main, 4);
}

TEST(HotupdateDecodeText, ByteOrderMarks) {
  EXPECT_EQ(DecodeTextBytes("\xEF\xBB\xBF{}"), "{}");
  EXPECT_EQ(DecodeTextBytes(std::string("\xFF\xFE{\0}\0", 6)), "{}");
  EXPECT_EQ(DecodeTextBytes(std::string("\xFE\xFF\0{\0}", 6)), "{}");
  EXPECT_EQ(DecodeTextBytes(std::string("\xFF\xFE\0\0{\0\0\0", 8)), "{");
  EXPECT_EQ(DecodeTextBytes(std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)), "\xF0\x9F\x98\x80");  // a surrogate pair
  EXPECT_EQ(DecodeTextBytes("plain"), "plain");
}

class HotupdateRun : public testing::AppTest {
 protected:
  // Runs the check and counts the callback; steps frames on Android.
  int RunCheck() {
    int calls = 0;
    Hotupdate::Run([&] { ++calls; });
    if (platform::engine::Application::platform() == RuntimePlatform::Android) player_->Step(2);
    return calls;
  }
  std::vector<std::string> SearchPaths() { return ResourceManager::SearchPaths(); }
  std::string Overlay() { return (root_ / "Persistent").string() + "/hotupdate/assets/"; }
};

TEST_F(HotupdateRun, OverlayIsAddedOnlyForSameMainAndMinorAndAGreaterScriptVersion) {
  struct Case {
    std::string overlay;
    bool added;
  } cases[] = {
      {testing::IndexJson(1, 2, 11), true},
      {testing::IndexJson(1, 2, 10), false},
      {testing::IndexJson(1, 2, 9), false},
      {testing::IndexJson(1, 3, 11), false},
      {testing::IndexJson(2, 2, 11), false},
      {testing::IndexJson(1, 1, 11), false},
  };
  testing::WriteFile(StreamingDir() / "index.txt", testing::IndexJson(1, 2, 10));
  for (auto& c : cases) {
    ResourceManager::Clear();
    testing::WriteFile(OverlayDir() / "index.txt", c.overlay);
    LogCapture log;
    EXPECT_EQ(RunCheck(), 1);
    EXPECT_EQ(SearchPaths(), c.added ? std::vector<std::string>{Overlay()} : std::vector<std::string>{})
        << c.overlay;
    EXPECT_EQ(log.Count("Streaming index.txt 1.2.10"), 1u);
    EXPECT_EQ(log.Count("hotupdate index.txt "), 1u);
    EXPECT_EQ(log.Count("Resource search path added: " + Overlay()), c.added ? 1u : 0u);
  }
}

TEST_F(HotupdateRun, NegativeVersionsCompareSignedAndPrintWithAMinus) {
  testing::WriteFile(StreamingDir() / "index.txt", testing::IndexJson(-1, 0, -5));
  testing::WriteFile(OverlayDir() / "index.txt", testing::IndexJson(-1, 0, -4));
  LogCapture log;
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_TRUE(log.Contains("Streaming index.txt -1.0.-5"));
  EXPECT_TRUE(log.Contains("hotupdate index.txt -1.0.-4"));
  EXPECT_EQ(SearchPaths().size(), 1u);
}

TEST_F(HotupdateRun, FailuresStillCallTheCallbackOnce) {
  struct Case {
    const char* name;
    std::optional<std::string> packaged, overlay;
    std::vector<std::string> logged;  // info texts, in order
  } cases[] = {
      {"packaged missing", std::nullopt, testing::IndexJson(1, 2, 11),
       {"Load index.txt fail: " + (root_ / "StreamingAssets").string() + "/index.txt Exception: "}},
      {"packaged malformed", "{oops", testing::IndexJson(1, 2, 11), {}},
      {"overlay missing", testing::IndexJson(1, 2, 10), std::nullopt,
       {"Streaming index.txt 1.2.10", "Load index.txt fail: " + Overlay() + "index.txt Exception: "}},
      {"overlay malformed", testing::IndexJson(1, 2, 10), "{\"mainVersion\":\"1\"}", {"Streaming index.txt 1.2.10"}},
  };
  for (auto& c : cases) {
    fs::remove(StreamingDir() / "index.txt");
    fs::remove(OverlayDir() / "index.txt");
    if (c.packaged) testing::WriteFile(StreamingDir() / "index.txt", *c.packaged);
    if (c.overlay) testing::WriteFile(OverlayDir() / "index.txt", *c.overlay);
    LogCapture log;
    EXPECT_EQ(RunCheck(), 1) << c.name;
    EXPECT_TRUE(SearchPaths().empty()) << c.name;
    auto texts = log.Texts();
    ASSERT_EQ(texts.size(), c.logged.size()) << c.name;
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].rfind(c.logged[i], 0), 0u) << texts[i];
  }
}

TEST_F(HotupdateRun, AnIndexThatCannotBeReadIsReportedWithItsCause) {
  testing::WriteFile(StreamingDir() / "index.txt", testing::IndexJson(1, 2, 10));
  fs::create_directories(OverlayDir() / "index.txt");  // a folder, not a file
  LogCapture log;
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_TRUE(log.Contains("Load index.txt fail: " + Overlay() + "index.txt Exception: UnauthorizedAccessException: "))
      << ::testing::PrintToString(log.Texts());
  fs::remove(OverlayDir() / "index.txt");
  log.Clear();
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_TRUE(log.Contains("Load index.txt fail: " + Overlay() + "index.txt Exception: FileNotFoundException: "));
  EXPECT_TRUE(SearchPaths().empty());
}

TEST_F(HotupdateRun, AnIndexThatIsNoRegularFileOrTooLargeIsRefusedWithoutBlocking) {
  // A FIFO with no writer once blocked the start for ever.
  testing::WriteFile(StreamingDir() / "index.txt", testing::IndexJson(1, 2, 10));
  fs::create_directories(OverlayDir());
  const std::string index = Overlay() + "index.txt";
  ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0);
  LogCapture log;
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_TRUE(log.Contains("Load index.txt fail: " + index + " Exception: IOException: not a regular file: '" + index + "'"))
      << ::testing::PrintToString(log.Texts());
  fs::remove(index);

  testing::WriteFile(OverlayDir() / "index.txt", std::string(Hotupdate::kMaxIndexBytes + 1, ' '));
  log.Clear();
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_TRUE(log.Contains("Load index.txt fail: " + index + " Exception: IOException: larger than 65536 bytes: '" +
                           index + "'"))
      << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(SearchPaths().empty());
}

TEST_F(HotupdateRun, ARunTwiceListsTheOverlayOnce) {
  testing::WriteFile(StreamingDir() / "index.txt", testing::IndexJson(1, 2, 10));
  testing::WriteFile(OverlayDir() / "index.txt", testing::IndexJson(1, 2, 11));
  RunCheck();
  RunCheck();
  EXPECT_EQ(SearchPaths(), std::vector<std::string>{Overlay()});
}

TEST_F(HotupdateRun, OnAndroidThePackagedIndexArrivesInALaterFrame) {
  Configure(RuntimePlatform::Android);
  testing::WriteFile(StreamingDir() / "index.txt", testing::IndexJson(1, 2, 10));
  testing::WriteFile(OverlayDir() / "index.txt", testing::IndexJson(1, 2, 11));
  int calls = 0;
  Hotupdate::Run([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  player_->Step(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(SearchPaths(), std::vector<std::string>{Overlay()});
  player_->Step(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(HotupdateRun, OnAndroidAFailedRequestIsLoggedWithItsError) {
  Configure(RuntimePlatform::Android);
  LogCapture log;
  EXPECT_EQ(RunCheck(), 1);
  auto texts = log.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("Load index.txt in Streaming fail: " + (root_ / "StreamingAssets").string() +
                               "/index.txt Error: ",
                           0),
            0u)
      << texts[0];
  EXPECT_GT(texts[0].size(), texts[0].find(" Error: ") + 7);  // the request's error text follows
}

TEST_F(HotupdateRun, AnErrorOfTheCallbackReachesTheCallerAndIsNotAnIndexFailure) {
  testing::WriteFile(StreamingDir() / "index.txt", testing::IndexJson(1, 2, 10));
  testing::WriteFile(OverlayDir() / "index.txt", testing::IndexJson(1, 2, 11));
  LogCapture log;
  int calls = 0;
  EXPECT_THROW(Hotupdate::Run([&] {
    ++calls;
    throw std::runtime_error("boom");
  }),
               std::runtime_error);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(log.Contains("fail"));
}

}  // namespace
}  // namespace App
