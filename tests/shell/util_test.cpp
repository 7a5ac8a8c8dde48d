/*
 * Runs Util and FileWalker against real files in temporary folders, and checks md5 against known
 * digests and the system's md5sum. Failures must surface as exceptions, which the tests check by
 * type or, through ErrorOf, by text. Directory order is not fixed by the file system, so such
 * lists are compared as sets, except where the order is part of the result, such as files before
 * folders. The last tests change process-wide settings and the debug flag and put them back.
 */
#include "shell/util.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "shell/app_const.h"
#include "shell/file_walker.h"
#include "tests/common/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using App::FileWalker;
using App::Util;
using Names = std::vector<std::string>;

// An independent digest to compare with: the first 32 characters that md5sum prints. If it cannot
// run or prints less, the result is empty, and the comparison with md5file fails instead of
// passing unnoticed.
std::string Md5Sum(const std::string& file) {
  std::string out;
  FILE* p = popen(("md5sum '" + file + "'").c_str(), "r");
  if (!p) return out;
  char buf[64];
  if (std::fread(buf, 1, 32, p) == 32) out.assign(buf, 32);
  pclose(p);
  return out;
}

// Returns the exception's text, or an empty string if nothing is thrown, so a match with a
// non-empty text also proves the throw.
std::string ErrorOf(auto&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

std::set<std::string> AsSet(const Names& v) { return {v.begin(), v.end()}; }

TEST(UtilMd5, KnownVectorsInBothForms) {
  // The fourth text is built with an explicit length of 3 to keep its zero byte, so a digest that
  // stops at a zero byte fails.
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
      {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
  };
  for (const auto& [text, digest] : cases) {
    EXPECT_EQ(Util::md5(text), digest) << text;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(Util::md5(&bytes), digest) << text;
  }
  // nullptr selects the form that takes a pointer to bytes, not the string form.
  EXPECT_EQ(ErrorOf([] { Util::md5(nullptr); }), "md5() fail, error:the byte array is missing");
}

TEST(UtilMd5, FilesMatchMd5sum) {
  TempDir dir;
  // The odd 7 bytes after 3 MiB make reading in larger blocks end with a short one.
  std::string big(3 * (1 << 20) + 7, '\0');
  // i * 131 alone repeats after 256 bytes; i >> 9 shifts the pattern by one per 512 bytes, so a
  // block read twice or out of order changes the digest.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + (i >> 9));
  const std::string files[] = {dir.Write("empty").string(), dir.Write("abc", "abc").string(),
                               dir.Write("big.bin", big).string()};
  for (const auto& f : files) EXPECT_EQ(Util::md5file(f), Md5Sum(f)) << f;

  // Opened read-only: a read-only file and the running binary (busy for writing) digest fine.
  fs::permissions(files[1], fs::perms::owner_read);
  EXPECT_EQ(Util::md5file(files[1]), "900150983cd24fb0d6963f7d28e17f72");
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(Util::md5file(self), Md5Sum(self));
}

TEST(UtilMd5, FileErrors) {
  TempDir dir;
  const std::string missing = dir.str() + "/nope.txt";
  EXPECT_EQ(ErrorOf([&] { Util::md5file(missing); }),
            "md5file() fail, error:cannot open '" + missing + "': No such file or directory");
  // A folder can be opened for reading and fails at the first read, hence "cannot read" and not
  // "cannot open".
  EXPECT_EQ(ErrorOf([&] { Util::md5file(dir.str()); }),
            "md5file() fail, error:cannot read '" + dir.str() + "': Is a directory");
  EXPECT_EQ(ErrorOf([] { Util::md5file(""); }).rfind("md5file() fail, error:cannot open '':", 0), 0u);
}

TEST(UtilFolders, MakeTestRemove) {
  TempDir dir;
  const std::string deep = dir.str() + "/a/b/c";
  Util::Mkdir(deep);
  Util::Mkdir(deep);  // exists: no error
  dir.Write("a/file.txt", "x");
  const std::string file = dir.str() + "/a/file.txt";

  struct Probe {
    std::string path;
    bool exists, isFile, isDir;
  };
  for (const auto& p : {Probe{deep, true, false, true}, Probe{file, true, true, false},
                        Probe{dir.str() + "/none", false, false, false}, Probe{"", false, false, false}}) {
    EXPECT_EQ(Util::Exists(p.path), p.exists) << p.path;
    EXPECT_EQ(Util::IsFile(p.path), p.isFile) << p.path;
    EXPECT_EQ(Util::IsDir(p.path), p.isDir) << p.path;
  }

  EXPECT_THROW(Util::Mkdir(""), fs::filesystem_error);
  EXPECT_THROW(Util::Mkdir(file), fs::filesystem_error);
  EXPECT_THROW(Util::Rmdir(dir.str() + "/a", false), fs::filesystem_error);  // not empty
  // std::filesystem::remove_all would delete a plain file and accept a missing path without an
  // error. Rmdir must refuse both, and the file must still be there afterwards.
  EXPECT_THROW(Util::Rmdir(file, true), fs::filesystem_error);               // a file is no folder
  EXPECT_TRUE(Util::IsFile(file));
  EXPECT_THROW(Util::Rmdir(dir.str() + "/none", true), fs::filesystem_error);
  EXPECT_THROW(Util::Rmdir("", false), fs::filesystem_error);

  Util::Rmdir(deep, false);
  EXPECT_FALSE(Util::Exists(deep));
  Util::Rmdir(dir.str() + "/a", true);
  EXPECT_FALSE(Util::Exists(dir.str() + "/a"));
}

TEST(UtilFolders, DirGivesFilesThenFoldersByBareName) {
  TempDir dir;
  // The folder's own name recurs in the entries' names.
  const std::string root = dir.str() + "/ab";
  dir.Write("ab/xabx.txt");
  dir.Write("ab/ab.meta");
  dir.Write("ab/with\\backslash");
  Util::Mkdir(root + "/ab");
  Util::Mkdir(root + "/sub");

  for (const std::string& path : {root, root + "/"}) {
    const Names names = Util::Dir(path);
    ASSERT_EQ(names.size(), 5u) << path;
    EXPECT_EQ(AsSet({names.begin(), names.begin() + 3}),
              (std::set<std::string>{"xabx.txt", "ab.meta", "with\\backslash"}));
    EXPECT_EQ(AsSet({names.begin() + 3, names.end()}), (std::set<std::string>{"ab", "sub"}));
  }
  EXPECT_THROW(Util::Dir(dir.str() + "/none"), fs::filesystem_error);
  EXPECT_THROW(Util::Dir(""), fs::filesystem_error);
}

TEST(FileWalker, DepthFirstWithoutMetaFiles) {
  TempDir dir;
  const std::string r = dir.str() + "/t";
  dir.Write("t/a.txt");
  dir.Write("t/s1/x.txt");
  dir.Write("t/s1/deep/y.txt");
  FileWalker w;
  // Scan must drop what the lists held before.
  w.files = {"stale"};
  w.Scan(r);
  EXPECT_EQ(w.files, (Names{r + "/a.txt", r + "/s1/x.txt", r + "/s1/deep/y.txt"}));
  EXPECT_EQ(w.paths, (Names{r + "/s1", r + "/s1/deep"}));

  dir.Write("t/s1/deep/y.txt.meta");
  dir.Write("t/s1/deep/z.META");
  dir.Write("t/s1/deep/.meta");
  dir.Write("t/s1/deep/meta");
  w.Scan(r);
  // The first two entries have a fixed place, a.txt and s1/x.txt being the one file in their
  // folders; the three in deep come in no set order. What counts is the exact ending of the name:
  // y.txt.meta and .meta go, z.META and meta stay.
  EXPECT_EQ(AsSet({w.files.begin() + 2, w.files.end()}),
            (std::set<std::string>{r + "/s1/deep/y.txt", r + "/s1/deep/z.META", r + "/s1/deep/meta"}));

  EXPECT_THROW(w.Scan(dir.str() + "/none"), fs::filesystem_error);
}

TEST(FileWalker, LinkedFolderIsListedNotEntered) {
  TempDir dir;
  const std::string r = dir.str() + "/t";
  dir.Write("t/a.txt");
  // The link points back at the folder being scanned, so following it would lead round in circles.
  fs::create_directory_symlink(r, r + "/loop");
  FileWalker w;
  w.Scan(r);
  EXPECT_EQ(w.files, Names{r + "/a.txt"});
  EXPECT_EQ(w.paths, Names{r + "/loop"});
}

TEST(UtilFolders, FindFilesRelativeToThePath) {
  TempDir dir;
  const std::string r = dir.str() + "/ab";
  dir.Write("ab/top.txt");
  dir.Write("ab/top.meta");
  dir.Write("ab/sub/xabx.txt");
  dir.Write("ab/sub/ab/inner.txt");
  dir.Write("ab/sub/inner.meta");

  // Without recursion meta files are listed; with it they are left out, as in FileWalker.
  EXPECT_EQ(AsSet(Util::FindFiles(r, false)), (std::set<std::string>{"top.txt", "top.meta"}));
  const std::set<std::string> deep{"top.txt", "sub/xabx.txt", "sub/ab/inner.txt"};
  EXPECT_EQ(AsSet(Util::FindFiles(r, true)), deep);
  EXPECT_EQ(AsSet(Util::FindFiles(r + "/", true)), deep);

  // A folder whose name holds '\': the walker's entries show it as '/', and
  // the results are still relative to the folder.
  const std::string odd = dir.str() + "/we\\ird";
  dir.Write("we\\ird/f.txt");
  dir.Write("we\\ird/s/g.txt");
  EXPECT_EQ(AsSet(Util::FindFiles(odd, true)), (std::set<std::string>{"f.txt", "s/g.txt"}));
  EXPECT_EQ(Util::FindFiles(odd, false), Names{"f.txt"});

  EXPECT_THROW(Util::FindFiles("", true), fs::filesystem_error);
  EXPECT_THROW(Util::FindFiles(dir.str() + "/none", false), fs::filesystem_error);
}

TEST(Util, AppContentPathFollowsThePlatform) {
  using platform::engine::RuntimePlatform;
  const std::pair<RuntimePlatform, std::string> cases[] = {
      {RuntimePlatform::IPhonePlayer, "/d/Raw/"},
      {RuntimePlatform::Android, "jar:file:///d!/assets/"},
      {RuntimePlatform::WindowsEditor, "/d/StreamingAssets/"},
      {RuntimePlatform::LinuxPlayer, "/d/StreamingAssets/"},
  };
  for (const auto& [p, want] : cases) {
    platform::engine::AppSettings s{};
    s.platform = p;
    s.dataPath = "/d";
    platform::engine::Application::Configure(s);
    EXPECT_EQ(Util::AppContentPath(), want);
  }
  platform::engine::Application::Configure({});
}

TEST(Util, LogInfoOnlyInDebugMode) {
  platform::engine::LogCapture log;
  Util::LogInfo("hidden");
  App::AppConst::set_DebugMode(true);
  Util::LogInfo("shown");
  // The flag is static; left on, it would let LogInfo through in later tests.
  App::AppConst::set_DebugMode(false);
  EXPECT_EQ(log.Texts(), Names{"shown"});
}

}  // namespace
