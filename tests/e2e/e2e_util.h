#pragma once
// Runs the built `korvane` and `korvane-pack` on fixture games made in a
// temporary folder, and reads the log that `--log` writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/subprocess.h"
#include "tests/common/temp_dir.h"

namespace e2e {

namespace fs = std::filesystem;

using subprocess::Exec;
using subprocess::ReadFile;
using subprocess::Result;

inline void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// One log entry: its level word ("info", "error", ...) and its text, which
// may span lines (a failure's stack trace).
struct Entry {
  std::string level, text;
};

inline std::vector<Entry> ParseLog(const std::string& log) {
  std::vector<Entry> entries;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    bool starts = false;
    for (const char* level : {"info", "warning", "error", "exception"}) {
      std::string prefix = std::string("[") + level + "] ";
      if (line.rfind(prefix, 0) == 0) {
        entries.push_back({level, line.substr(prefix.size())});
        starts = true;
        break;
      }
    }
    if (!starts && !entries.empty()) entries.back().text += "\n" + line;
  }
  return entries;
}

// A game source tree for korvane-pack.
struct Source {
  std::map<std::string, std::string> lua;  // module name -> source
  std::map<std::string, std::string> res;  // resource name -> content
  std::string index;                       // index.json; empty: none
};

inline std::string IndexJson(int main, int minor, int script) {
  return "{\"mainVersion\":\"" + std::to_string(main) + "\",\"minorVersion\":\"" + std::to_string(minor) +
         "\",\"scriptVersion\":\"" + std::to_string(script) + "\"}";
}

class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = dir_ / "game";
    fs::create_directories(game_);
  }

  fs::path Streaming() const { return game_ / "StreamingAssets"; }
  fs::path Overlay() const { return game_ / "Persistent" / "hotupdate" / "assets"; }
  // The overlay folder as the version check prints it.
  std::string OverlayText() const { return (game_ / "Persistent").string() + "/hotupdate/assets/"; }

  // Writes src as a source tree at root (by default a fresh folder of the
  // test named after `name`); the tree's folder.
  fs::path Tree(const Source& src, const std::string& name, fs::path root = {}) {
    fs::path tree = root.empty() ? dir_ / ("src-" + name) : root;
    if (root.empty()) fs::remove_all(tree);
    for (auto& [module, code] : src.lua) {
      std::string rel = module;
      for (char& c : rel)
        if (c == '.') c = '/';
      WriteFile(tree / "lua" / (rel + ".lua"), code);
    }
    for (auto& [res, content] : src.res) WriteFile(tree / "res" / res, content);
    if (!src.index.empty()) WriteFile(tree / "index.json", src.index);
    return tree;
  }

  // Packs src into out with the real tool.
  void Pack(const Source& src, const fs::path& out, const std::string& name) {
    fs::path tree = Tree(src, name);
    Result r = Exec(KORVANE_PACK_BIN, {tree.string(), out.string()}, dir_);
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // Runs the game, expecting that exit status; the log's text.
  std::string RunText(const std::vector<std::string>& options, int status = 0) {
    fs::path log = dir_ / "run.log";
    std::vector<std::string> args{"run", game_.string(), "--log", log.string()};
    args.insert(args.end(), options.begin(), options.end());
    last_ = Exec(KORVANE_BIN, args, dir_);
    EXPECT_EQ(last_.status, status) << last_.err;
    return ReadFile(log);
  }

  // Runs the game, expecting that exit status; the log's entries.
  std::vector<Entry> Run(const std::vector<std::string>& options, int status = 0) {
    return ParseLog(RunText(options, status));
  }

  TempDir tmp_;
  fs::path dir_ = tmp_.path(), game_;
  Result last_;
};

// Texts of the entries, each as "level text".
inline std::vector<std::string> Lines(const std::vector<Entry>& entries) {
  std::vector<std::string> out;
  for (auto& e : entries) out.push_back(e.level + " " + e.text);
  return out;
}

inline int Find(const std::vector<Entry>& entries, const std::string& level, const std::string& prefix,
                int from = 0) {
  for (int i = from; i < int(entries.size()); ++i)
    if (entries[i].level == level && entries[i].text.rfind(prefix, 0) == 0) return i;
  return -1;
}

inline int Count(const std::vector<Entry>& entries, const std::string& prefix) {
  int n = 0;
  for (auto& e : entries)
    if (e.text.rfind(prefix, 0) == 0) ++n;
  return n;
}

// Every (level, prefix) found in this order, each after the one before.
inline ::testing::AssertionResult InOrder(const std::vector<Entry>& entries,
                                          const std::vector<std::pair<std::string, std::string>>& want) {
  int at = 0;
  for (auto& [level, prefix] : want) {
    int i = Find(entries, level, prefix, at);
    if (i < 0)
      return ::testing::AssertionFailure() << "missing, or out of order: [" << level << "] " << prefix << "\nlog:\n"
                                           << ::testing::PrintToString(Lines(entries));
    at = i + 1;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
