/*
 * Checks which paths ReadWholeFile agrees to read and how AssetBundle applies its size limits. The
 * first test runs a table of paths through the reader and compares the content on success, or the
 * reason and the errno value on refusal. The bundle tests go through LoadFromFile with archives
 * whose size on disk, or whose declared entry size, is one byte over the limit, and compare the
 * logged refusal.
 */
#include "platform/engine/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/engine/bundle.h"
#include "platform/engine/bundle_archive.h"
#include "platform/engine/log.h"
#include "tests/platform_engine/bundle_fixture.h"

using namespace platform::engine;
using namespace bundle_fixture;

namespace {

TEST(FileRead, OnlyRegularFilesWithinTheLimitAreRead) {
  TempDir dir;
  const std::string file = dir.File("a.txt"), fifo = dir.File("pipe");
  WriteFile(file, "12345");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    size_t limit;
    const char* why;  // nullptr: read
    int err;
  };
  // The limit is inclusive: the 5-byte file is read with a limit of 5 and refused with 4.
  const Case cases[] = {
      {file, kNoSizeLimit, nullptr, 0},
      {file, 5, nullptr, 0},
      {file, 4, "larger than 4 bytes", EFBIG},
      {dir.File(""), kNoSizeLimit, "a folder", EISDIR},
      // A pipe with no writer blocked, /dev/zero read until memory ran out.
      {fifo, kNoSizeLimit, "not a regular file", ENODEV},
      {"/dev/zero", kNoSizeLimit, "not a regular file", ENODEV},
      {dir.File("missing"), kNoSizeLimit, "No such file or directory", ENOENT},
      {file + std::string(1, '\0') + "x", kNoSizeLimit, "a name holding NUL", EINVAL},
  };
  for (const auto& c : cases) {
    std::string why;
    int err = 0;
    auto got = ReadWholeFile(c.path, c.limit, &why, &err);
    // The cases to be read name the same file, so one expected text serves them.
    if (!c.why) {
      EXPECT_EQ(got, "12345") << c.path;
    } else {
      EXPECT_FALSE(got) << c.path;
      EXPECT_EQ(why, c.why) << c.path;
      EXPECT_EQ(err, c.err) << c.path;
    }
  }
}

TEST(BundleLimits, ABundleFileAboveTheLimitIsRefusedUnread) {
  Log::SetStderr(false);
  TempDir dir;
  const std::string path = dir.File("ab.ab");
  WriteZip(path, {{"Assets/a.txt", "a"}});
  // Sparse: the size is there, the bytes are not.
  std::filesystem::resize_file(path, kMaxBundleFileBytes + 1);
  LogCapture log;
  EXPECT_FALSE(AssetBundle::LoadFromFile(path));
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"AssetBundle " + path + " refused: larger than 1073741824 bytes"});
}

TEST(BundleLimits, AnEntryThatInflatesAboveTheLimitIsRefused) {
  Log::SetStderr(false);
  TempDir dir;
  const std::string path = dir.File("big.ab");
  WriteZip(path, {{"Assets/big.bytes", std::string(1000, 'x')}, {"Assets/small.txt", "ok"}}, true);
  // Forge the declared size of the first entry, in its local header (offset
  // 22) and in the central directory (offset 24).
  std::string bytes = ReadFile(path);
  // One over the limit is 268435457, or 0x10000001. ZIP fields are little-endian, so put writes
  // the bytes 01 00 00 10.
  const uint32_t forged = uint32_t(kMaxBundleEntryBytes + 1);
  auto put = [&](size_t at) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((forged >> (8 * i)) & 0xFF);
  };
  // find returns the first match, which is the header of big.bytes because that entry was written
  // first.
  put(bytes.find("PK\x03\x04") + 22);
  put(bytes.find("PK\x01\x02") + 24);
  WriteFile(path, bytes);
  auto b = AssetBundle::LoadFromFile(path);
  ASSERT_TRUE(b);
  LogCapture log;
  // The forged size does not stop the bundle from opening. It is refused when the entry is loaded,
  // and the other entry stays usable.
  EXPECT_FALSE(b->LoadAsset("big"));
  EXPECT_TRUE(b->LoadAsset("small"));
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"AssetBundle " + path +
                                                  " entry Assets/big.bytes refused: inflates to more than 268435456 bytes"});
  b->Unload(true);
}

}  // namespace
