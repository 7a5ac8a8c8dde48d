#include "platform/engine/file_read.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform::engine {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Read in slices rather than by the reported size, so pipes and files
  // that change while read still come out whole; a failed read sets badbit.
  std::string out;
  char slice[1 << 16];
  while (in.read(slice, sizeof slice) || in.gcount() > 0) out.append(slice, size_t(in.gcount()));
  if (in.bad()) return std::nullopt;
  return out;
}

}  // namespace platform::engine
