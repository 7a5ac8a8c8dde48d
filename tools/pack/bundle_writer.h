#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korvane::pack {

// entry path -> bytes, in the order they go into the archive.
using BundleEntries = std::vector<std::pair<std::string, std::string>>;

// Writes one bundle file (a zip archive, docs/bundle-format.md), replacing
// any file there. Throws PackError on failure.
void WriteBundle(const std::filesystem::path& file, const BundleEntries& entries);

}  // namespace korvane::pack
