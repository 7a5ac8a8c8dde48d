#include "platform/engine/bundle_archive.h"

#include <zip.h>

#include <filesystem>
#include <system_error>

#include "platform/engine/file_read.h"
#include "platform/engine/log.h"

namespace platform::engine {
namespace {

// Entries are read in slices so a forged size in a damaged directory cannot
// make us allocate more than the data really holds.
constexpr size_t kReadSlice = 1 << 16;
constexpr size_t kMaxReserve = size_t(64) << 20;
constexpr size_t kEndRecordSize = 22;

}  // namespace

BundleArchive::~BundleArchive() {
  if (archive_) zip_discard(archive_);
}

std::unique_ptr<BundleArchive> BundleArchive::OpenFile(const std::string& path) {
  // A bundle is a regular file; anything else (a folder, a pipe with no
  // writer) is no bundle and must not block the reader.
  std::string why;
  auto bytes = ReadWholeFile(path, size_t(kMaxBundleFileBytes), &why);
  if (!bytes) {
    if (why.rfind("larger than", 0) == 0) Log::Warning("AssetBundle " + path + " refused: " + why);
    return nullptr;
  }
  auto a = OpenBytes(std::move(*bytes));
  if (a) a->name_ = path;
  return a;
}

std::unique_ptr<BundleArchive> BundleArchive::OpenBytes(std::string bytes) {
  // libzip takes an empty input for an empty archive; a bundle file has at
  // least its end-of-directory record.
  if (bytes.size() < kEndRecordSize) return nullptr;
  std::unique_ptr<BundleArchive> a(new BundleArchive());
  a->data_ = std::move(bytes);
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(a->data_.data(), a->data_.size(), 0, &err);
  if (!src) {
    zip_error_fini(&err);
    return nullptr;
  }
  a->archive_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  zip_error_fini(&err);
  if (!a->archive_) {
    zip_source_free(src);
    return nullptr;
  }
  zip_int64_t n = zip_get_num_entries(a->archive_, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(a->archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!name || !*name) continue;
    std::string s(name);
    if (s.back() == '/') continue;
    a->entries_.push_back(std::move(s));
    a->zip_index_.push_back(zip_uint64_t(i));
  }
  return a;
}

std::optional<std::string> BundleArchive::Read(size_t i) {
  if (!archive_ || i >= zip_index_.size()) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, zip_index_[i], 0, &st) != 0) return std::nullopt;
  auto refuse = [&] {
    Log::Warning("AssetBundle " + name_ + " entry " + entries_[i] + " refused: inflates to more than " +
                 std::to_string(kMaxBundleEntryBytes) + " bytes");
    return std::nullopt;
  };
  if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxBundleEntryBytes) return refuse();
  zip_file_t* f = zip_fopen_index(archive_, zip_index_[i], 0);
  if (!f) return std::nullopt;
  std::string out;
  if (st.valid & ZIP_STAT_SIZE) out.reserve(size_t(std::min<zip_uint64_t>(st.size, kMaxReserve)));
  char buf[kReadSlice];
  bool ok = true;
  for (;;) {
    zip_int64_t got = zip_fread(f, buf, sizeof buf);
    if (got < 0) {
      ok = false;
      break;
    }
    if (got == 0) break;
    if (out.size() + size_t(got) > kMaxBundleEntryBytes) {
      zip_fclose(f);
      return refuse();
    }
    out.append(buf, size_t(got));
  }
  if (zip_fclose(f) != 0) ok = false;
  if ((st.valid & ZIP_STAT_SIZE) && out.size() != st.size) ok = false;
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace platform::engine
