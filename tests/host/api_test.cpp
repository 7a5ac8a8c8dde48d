// `korvane api` against docs/script-reference.md: the file is what the build
// prints, so a binding added without regenerating it fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/subprocess.h"
#include "tests/common/temp_dir.h"

namespace {

// Splits at newlines and drops them. A newline at the very end adds no empty line, and empty text
// gives an empty list.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ApiTest : public ::testing::Test {
 protected:
  // Must stay above dir_, since members are initialised in the order of declaration and dir_ takes
  // its path from this one.
  TempDir tmp_;
  std::filesystem::path dir_ = tmp_.path();
};

TEST_F(ApiTest, TheReferenceInDocsIsWhatTheBuildPrints) {
  auto r = subprocess::Exec(KORVANE_BIN, {"api"}, dir_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto built = SplitLines(r.out);
  const auto kept = SplitLines(subprocess::ReadFile(KORVANE_REFERENCE));
  // Runs to the longer of the two texts. The shorter one yields "(end)" past its last line, so
  // lines added or removed at the end count as a difference too.
  for (size_t i = 0; i < std::max(built.size(), kept.size()); ++i) {
    const std::string b = i < built.size() ? built[i] : "(end)", k = i < kept.size() ? kept[i] : "(end)";
    if (b != k) {
      ADD_FAILURE() << "docs/script-reference.md is stale at line " << i + 1 << ":\n  file:  " << k
                    << "\n  build: " << b << "\nRegenerate it with `make api`.";
      // One inserted line shifts all that follow, so only the first difference is worth reporting.
      break;
    }
  }
}

TEST_F(ApiTest, EveryClassHasASummaryAndTheBindingsOfEveryLayer) {
  auto r = subprocess::Exec(KORVANE_BIN, {"api"}, dir_);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = SplitLines(r.out);
  std::vector<std::string> classes;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("## ", 0) != 0) continue;
    classes.push_back(lines[i].substr(3));
    // A class section is a "## " heading, one line between, and then the summary, so the summary
    // is read at i + 2. This check keeps that read inside the list.
    ASSERT_LT(i + 2, lines.size());
    EXPECT_NE(lines[i + 2], "(no summary)")
        << classes.back() << " has no summary: add .summary(\"...\") where it is bound";
  }
  // The engine's face, the shell and the components all reach the reference.
  for (const char* name : {"OstrelEngine.GameObject", "OstrelEngine.UI.ScrollRect", "App.ResourceManager",
                           "App.LuaCallbackBehaviour", "XXTEA"})
    EXPECT_NE(std::find(classes.begin(), classes.end(), name), classes.end()) << name;
}

}  // namespace
