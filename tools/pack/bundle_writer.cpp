/*
 * Writes a list of named byte strings as one zip file, adding them in the given order under one
 * fixed time, and turns a failed open, add or close into a PackError that names the target.
 */
#include "tools/pack/bundle_writer.h"

#include <zip.h>

#include <fstream>

#include "tools/pack/pack.h"

namespace korvane::pack {
namespace {

// Fixed entry times keep the output the same for the same input.
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01

std::string ZipError(zip_t* za) {
  const char* msg = zip_strerror(za);
  return msg ? msg : "unknown error";
}

}  // namespace

void WriteBundle(const std::filesystem::path& file, const BundleEntries& entries) {
  const std::string where = file.string();
  if (entries.empty()) {
    // libzip writes no file for an empty archive; a bundle with no entries is
    // the bare end-of-directory record.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write("PK\x05\x06", 4);
    out.write(std::string(18, '\0').data(), 18);
    if (!out.flush()) throw PackError("cannot write " + where);
    return;
  }
  int err = 0;
  zip_t* za = zip_open(where.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    std::string msg = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw PackError("cannot write " + where + ": " + msg);
  }
  for (auto& [name, data] : entries) {
    // The last argument 0 leaves the buffer with the caller, and libzip reads it only in
    // zip_close, so `entries` must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
    zip_int64_t idx = src ? zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      // The text belongs to `za`, so it is copied out before zip_discard frees the archive.
      std::string msg = ZipError(za);
      // zip_file_add takes over `src` only on success, so after a failure it is freed here.
      if (src) zip_source_free(src);
      zip_discard(za);
      throw PackError("cannot add " + name + " to " + where + ": " + msg);
    }
    zip_file_set_dostime(za, zip_uint64_t(idx), kDosTime, kDosDate, 0);
  }
  if (zip_close(za) != 0) {
    std::string msg = ZipError(za);
    zip_discard(za);
    throw PackError("cannot write " + where + ": " + msg);
  }
}

}  // namespace korvane::pack
