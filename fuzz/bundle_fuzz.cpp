// The bundle reader on damaged zip files: opening and reading every entry
// must either succeed or be refused, never fault or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/bundle_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto archive = platform::engine::BundleArchive::OpenBytes(std::string(reinterpret_cast<const char*>(data), size));
  if (!archive) return 0;
  for (size_t i = 0; i < archive->entries().size(); ++i) (void)archive->Read(i);
  return 0;
}
