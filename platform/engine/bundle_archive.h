#pragma once
// The zip container behind a bundle. The whole file is read into memory at
// open, so a bundle never depends on its file afterwards; entries are
// decompressed on demand. Not thread-safe: one thread at a time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace platform::engine {

// Limits: a bundle file is read whole, an entry inflated whole; larger ones
// are refused with a warning that names the file and the limit.
inline constexpr unsigned long long kMaxBundleFileBytes = 1ull << 30;
inline constexpr unsigned long long kMaxBundleEntryBytes = 256ull << 20;

class BundleArchive {
 public:
  ~BundleArchive();
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  // None when the file is missing, not a regular file, larger than
  // kMaxBundleFileBytes, or not a readable zip archive (truncated, damaged,
  // random bytes).
  static std::unique_ptr<BundleArchive> OpenFile(const std::string& path);
  static std::unique_ptr<BundleArchive> OpenBytes(std::string bytes);

  // File entries in archive order (directory entries left out).
  const std::vector<std::string>& entries() const { return entries_; }
  // The decompressed bytes of entry `i`; nullopt when the data is damaged
  // or inflates to more than kMaxBundleEntryBytes.
  std::optional<std::string> Read(size_t i);

 private:
  BundleArchive() = default;

  std::string name_ = "(in memory)";  // for the log
  std::string data_;
  zip* archive_ = nullptr;
  std::vector<std::string> entries_;
  std::vector<unsigned long long> zip_index_;
};

}  // namespace platform::engine
