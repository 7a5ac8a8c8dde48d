// The simulation file: JSON with lines for every refusal, sections by name
// and the typed readers that libraries use for their sections.
#include "platform/java/simulation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::java::SimulationError;
using platform::java::SimulationFile;
using platform::java::SimValue;

// What a test keeps of a SimulationError once the exception is gone.
struct Refused {
  int line;
  std::string reason;
};

Refused RefusalOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const SimulationError& e) {
    return {e.line(), e.what()};
  }
  ADD_FAILURE() << "not refused";
  return {};
}

TEST(SimulationFile, RefusesBadFilesWithTheLineAndTheReason) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  } cases[] = {
      {"", 1, "invalid JSON: The document is empty."},
      {"{\n  \"ads\": {\n    \"init\": ,\n  }\n}", 3, "invalid JSON: Invalid value."},
      {"{\"ads\": {}}\n{}", 2, "invalid JSON: The document root must not be followed by other values."},
      {"[\n1]", 1, "the file must hold one JSON object"},
      {"{\n\"ads\": {},\n\"ads\": {}\n}", 3, "key \"ads\" given twice"},
  };
  for (auto& c : cases) {
    Refused r = RefusalOf([&] { SimulationFile::Parse(c.text); });
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_EQ(r.reason, c.reason) << c.text;
  }
  // The brackets are never closed either, but the depth limit is reached first and gives the
  // reason.
  Refused deep = RefusalOf([] { SimulationFile::Parse("{\"a\":" + std::string(100000, '[')); });
  EXPECT_EQ(deep.reason, "values nested more than 64 deep");
}

TEST(SimulationFile, GivesSectionsByNameWithTheirLines) {
  auto f =
      SimulationFile::Parse("\xEF\xBB\xBF{\n \"ads\": {\"delay\": 0.5},\n \"store\": {\n  \"login\": [1, 2]\n }\n}");
  ASSERT_NE(f.Section("ads"), nullptr);
  EXPECT_EQ(f.Section("oaid"), nullptr);
  EXPECT_EQ(f.Section("ads")->Find("delay")->AsSeconds("ads.delay"), 0.5);
  auto& login = *f.Section("store")->Find("login");
  // The leading byte order mark is accepted and shifts no line: "login" is on the fourth line of
  // the text.
  EXPECT_EQ(login.line(), 4);
  EXPECT_EQ(login.AsArray("store.login")[1].AsInt("n"), 2);
  EXPECT_EQ(f.Sections(), (std::vector<std::pair<std::string, int>>{{"ads", 2}, {"store", 3}}));
  EXPECT_TRUE(SimulationFile().empty());
  EXPECT_EQ(SimulationFile().Section("ads"), nullptr);
}

TEST(SimulationFile, ReadersRefuseWrongTypesAndUnknownKeysAtTheValuesLine) {
  // One key to a line, so the reported number shows which value was refused: "delay" is on 2,
  // "typo" on 6.
  auto f = SimulationFile::Parse(
      "{\"ads\": {\n\"delay\": -1,\n\"code\": 1.5,\n\"name\": 3,\n\"big\": 3000000000,\n\"typo\": true\n}}");
  const SimValue& ads = *f.Section("ads");
  struct Case {
    std::function<void()> read;
    int line;
    const char* reason;
  } cases[] = {
      {[&] { ads.Find("delay")->AsSeconds("ads.delay"); }, 2, "ads.delay must be 0 or more seconds"},
      {[&] { ads.Find("code")->AsInt("ads.code"); }, 3, "ads.code must be a whole number, not a number"},
      {[&] { ads.Find("name")->AsString("ads.name"); }, 4, "ads.name must be a text, not a number"},
      {[&] { ads.Find("big")->AsInt32("ads.big"); }, 5, "ads.big must fit in 32 bits"},
      {[&] { ads.Find("typo")->AsObject("ads.typo"); }, 6, "ads.typo must be an object, not a flag"},
      {[&] {
         ads.CheckKeys("ads", {"delay", "code", "name", "big"});
       },
       6, "unknown key \"typo\" in ads"},
  };
  for (auto& c : cases) {
    Refused r = RefusalOf(c.read);
    EXPECT_EQ(r.line, c.line) << c.reason;
    EXPECT_EQ(r.reason, c.reason);
  }
  // 3000000000 is above the 32-bit limit of 2147483647, which AsInt32 refused above, while AsInt
  // returns it whole.
  EXPECT_EQ(ads.Find("big")->AsInt("ads.big"), 3000000000);
}

TEST(SimulationFile, AbsentFileIsEmptyAndAFolderCannotBeRead) {
  auto dir = std::filesystem::temp_directory_path() / "korvane-simulation-test";
  std::filesystem::create_directories(dir / "folder.json");
  // A missing file is a normal state and gives an empty result, not an error.
  EXPECT_TRUE(SimulationFile::Load((dir / "absent.json").string()).empty());
  Refused r = RefusalOf([&] { SimulationFile::Load((dir / "folder.json").string()); });
  EXPECT_EQ(r.line, 0);
  EXPECT_EQ(r.reason, "cannot be read (a folder)");
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // opens it.
  std::ofstream(dir / "ok.json") << "{\"ads\": {}}";
  EXPECT_NE(SimulationFile::Load((dir / "ok.json").string()).Section("ads"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
