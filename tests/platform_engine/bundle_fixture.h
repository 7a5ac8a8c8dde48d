/*
 * Helpers that write and read the files the bundle tests work on: zip archives, raw bytes and a
 * tiny image.
 */
#pragma once
// Writes small bundle files for tests with libzip.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/temp_dir.h"

namespace bundle_fixture {

using Entries = std::vector<std::pair<std::string, std::string>>;

using ::TempDir;

// With store set, entries are not compressed, so their bytes stand unchanged in the file and a
// test can find and alter them.
inline void WriteZip(const std::string& path, const Entries& entries, bool store = false) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  for (auto& [name, data] : entries) {
    // The final 0 leaves the buffer owned by the caller. libzip reads it only in zip_close, so
    // entries must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
    ASSERT_NE(src, nullptr);
    zip_int64_t idx = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(idx, 0);
    if (store) zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_STORE, 0);
  }
  ASSERT_EQ(zip_close(za), 0);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file on
  // return.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A 2 x 1 RGBA image: opaque red, then blue at half alpha.
inline const std::string& TinyPng() {
  // The length is passed explicitly because the data contains zero bytes, at which a plain C
  // string would end.
  static const std::string png(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01"
      "\x08\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00"
      "\x42\x0d\x00\x0f\x7a\x03\x7e\x77\xe9\x7f\x97\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
      71);
  return png;
}

}  // namespace bundle_fixture
