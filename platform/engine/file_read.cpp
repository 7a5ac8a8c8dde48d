#include "platform/engine/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::engine {

std::optional<std::string> ReadWholeFile(const std::string& path, size_t max_bytes, std::string* why, int* err) {
  auto fail = [&](std::string reason, int code) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    if (err) *err = code;
    return std::nullopt;
  };
  auto system = [&] {
    const int code = errno;
    return fail(std::strerror(code), code);
  };
  if (path.find('\0') != std::string::npos) return fail("a name holding NUL", EINVAL);
  // Non-blocking open: a FIFO with no writer must not stall the reader
  // before fstat can tell it is no file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return system();
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return system();
  if (S_ISDIR(st.st_mode)) return fail("a folder", EISDIR);
  if (!S_ISREG(st.st_mode)) return fail("not a regular file", ENODEV);
  const std::string too_large = "larger than " + std::to_string(max_bytes) + " bytes";
  if (uint64_t(st.st_size) > max_bytes) return fail(too_large, EFBIG);
  // Read in slices rather than by the reported size, so a file that grows
  // while read still meets the limit.
  std::string out;
  out.reserve(size_t(st.st_size));
  char slice[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, slice, sizeof slice);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return system();
    }
    if (n == 0) break;
    if (size_t(n) > max_bytes - out.size()) return fail(too_large, EFBIG);
    out.append(slice, size_t(n));
  }
  return out;
}

}  // namespace platform::engine
