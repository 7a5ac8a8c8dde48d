#pragma once
// Whole-file reads for the engine's readers (bundles, file requests, input
// scripts, the JSON module). Only regular files are read: a folder, a pipe,
// a device or a socket is refused at once instead of blocking or reading for
// ever, and a size limit refuses a file before its bytes are held.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace platform::engine {

inline constexpr size_t kNoSizeLimit = std::numeric_limits<size_t>::max();

// The bytes of the regular file at `path`; none when it is not one, does not
// open, holds more than `max_bytes` or a read fails part way. `why`, when
// given, receives the reason in a few words ("not a regular file", "a
// folder", "larger than 1048576 bytes", "No such file or directory"); `err`,
// when given, an errno value for it (the system's, or EISDIR for a folder,
// ENODEV for another file that is not regular, EFBIG above the limit, EINVAL
// for a name holding NUL), for readers that word the failure themselves.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t max_bytes = kNoSizeLimit,
                                         std::string* why = nullptr, int* err = nullptr);

}  // namespace platform::engine
