// The soak: the game in game/ runs for KORVANE_SOAK_SECONDS of simulated
// time (default 40) on --platform android, with ads, logins, compliance
// codes, payments, native results, timers, dispatcher traffic, scene loads
// and UI input. The counts the player logs at each cycle's quiet end stay
// flat, and everything the game asked for was answered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace e2e {
namespace {

using Counts = std::map<std::string, long long>;

// key=value pairs of a line, from `from` on.
Counts Pairs(const std::string& text, size_t from = 0) {
  Counts out;
  std::istringstream in(text.substr(from));
  std::string word;
  while (in >> word) {
    auto eq = word.find('=');
    if (eq == std::string::npos) continue;
    try {
      out[word.substr(0, eq)] = std::stoll(word.substr(eq + 1));
    } catch (...) {
    }
  }
  return out;
}

int SoakSeconds() {
  const char* s = std::getenv("KORVANE_SOAK_SECONDS");
  int v = s ? std::atoi(s) : 0;
  return v >= 20 ? v / 10 * 10 : 40;
}

class Soak : public GameRun {};

TEST_F(Soak, CountsStayFlatAndEverythingIsAnswered) {
  const int seconds = SoakSeconds();
  fs::path tree = KORVANE_SOAK_GAME;
  ASSERT_EQ(Exec(KORVANE_PACK_BIN, {tree.string(), Streaming().string()}, dir_).status, 0);
  fs::create_directories(game_ / "Persistent" / "Android" / "scene");
  fs::copy_file(Streaming() / "assets" / "scene.ab", game_ / "Persistent" / "Android" / "scene" / "one.ostrel3d");

  // Every fifth ad load fails; native results every 10 s; compliance codes
  // after each login.
  std::string loads, results;
  for (int i = 0; i < seconds; ++i) {
    loads += std::string(i ? "," : "") +
             (i % 5 == 4 ? R"({"answer": "error", "code": "no_fill", "message": "no ad", "delay": 0.5})"
                         : R"({"delay": 0.5})");
    if (i % 10 == 3)
      results += std::string(results.empty() ? "" : ",") + "{\"at\": " + std::to_string(i) +
                 ", \"method\": \"WxLogin\", \"text\": \"code\"}, {\"at\": " + std::to_string(i) +
                 ".5, \"method\": \"MobSubPolicy\", \"text\": \"ok\"}";
  }
  WriteFile(game_ / "simulation.json", R"({
    "store": {"delay": 0.2, "compliance": [{"code": 500}, {"code": 1030, "message": "limit", "delay": 1}]},
    "oaid": {"delay": 0.3},
    "ads": {"init": {"delay": 0.5}, "load": [)" + loads + R"(]},
    "nativeResults": {"results": [)" + results + R"(]}
  })");
  // A click every second, a drag every ten.
  std::string input;
  for (int f = 15; f < seconds * 30; f += 30) {
    input += "{\"frame\": " + std::to_string(f) + ", \"action\": \"click\", \"x\": 150, \"y\": 80}\n";
    if (f % 300 == 45)
      input += "{\"frame\": " + std::to_string(f + 5) +
               ", \"action\": \"drag\", \"from\": [120, 60], \"to\": [400, 300], \"steps\": 5}\n";
  }
  WriteFile(dir_ / "input.txt", input);

  // One second more, so the last cycle's report is in; the end sample is
  // then in the middle of work and is not compared.
  auto log = Run({"--platform", "android", "--seconds", std::to_string(seconds + 1), "--stats", "10", "--strict",
                  "--input", (dir_ / "input.txt").string()});
  std::vector<std::pair<std::string, Counts>> stats;
  std::vector<Counts> cycles;
  for (auto& e : log) {
    if (e.text.rfind("[Host] stats ", 0) == 0) {
      const std::string label = e.text.substr(13, e.text.find(' ', 13) - 13);
      stats.push_back({label, Pairs(e.text)});
      std::cout << e.text << "\n";
    } else if (e.text.rfind("[soak] cycle ", 0) == 0) {
      cycles.push_back(Pairs(e.text));
    }
  }
  ASSERT_GE(stats.size(), 5u);
  ASSERT_EQ(stats.front().first, "start");
  ASSERT_EQ(stats.back().first, "end");
  ASSERT_EQ(int(cycles.size()), seconds / 10);
  std::cout << "[soak] last cycle:";
  for (auto& [k, v] : cycles.back()) std::cout << " " << k << "=" << v;
  std::cout << "\n";

  // Flat: every sample at a cycle's end holds what the first one held. The
  // ad's phase (loaded, or failed and waiting for its retry) does not follow
  // the cycles, so its counts are bounded instead.
  const Counts& first = stats[1].second;
  for (size_t i = 2; i + 1 < stats.size(); ++i) {
    const Counts& at = stats[i].second;
    for (const char* key : {"objects", "heldObjects", "luaRegistry", "javaClasses", "javaReferences", "javaProxies",
                            "loomActions", "loomHeld", "syncContext", "adDispatch"})
      EXPECT_EQ(at.at(key), first.at(key)) << key << " at " << at.at("t") << " s";
    EXPECT_LE(at.at("adsInLibrary"), 1) << at.at("t");
    EXPECT_LE(at.at("adsInRuntime"), 1) << at.at("t");
    EXPECT_LE(at.at("adLoadsPending"), 1) << at.at("t");
    // The game's two delayed actions of each cycle, and the ad's retry.
    EXPECT_LE(at.at("loomDelayed"), 3) << at.at("t");
  }
#ifdef KORVANE_SOAK_FLAT_RSS
  // Resident size: at most 2 MiB more at the end than after the first cycle.
  EXPECT_LE(stats.back().second.at("rssKiB"), first.at("rssKiB") + 2048);
#endif

  // Nothing lost: each cycle's report, taken at rest.
  for (auto& c : cycles) {
    EXPECT_EQ(c.at("ran"), c.at("queued"));
    EXPECT_EQ(c.at("loginAnswers"), c.at("logins"));
    EXPECT_EQ(c.at("paymentAnswers"), c.at("payments"));
    EXPECT_EQ(c.at("sceneDone"), c.at("scenes"));
    EXPECT_EQ(c.at("adShown"), c.at("adShows"));
    EXPECT_EQ(c.at("adClosed"), c.at("adShown"));
    EXPECT_EQ(c.at("adRewards"), c.at("adShown"));
  }
  const Counts& last = cycles.back();
  for (const char* key : {"timers", "compliance", "adLoaded", "adFailed", "adShows", "native", "clicks", "oaid"})
    EXPECT_GT(last.at(key), 0) << key;
  EXPECT_EQ(Find(log, "exception", ""), -1);
}

}  // namespace
}  // namespace e2e
