/*
 * Writes each line to stderr, if that is on, and then to the file, if one is open; the lock covers
 * only the file.
 */
#include "platform/engine/log_outlets.h"

#include <cstdio>

namespace platform::engine {

bool LineOutlets::OpenFile(const std::string& path) {
  auto f = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!*f) return false;
  std::lock_guard<std::mutex> g(file_lock_);
  file_ = std::move(f);
  return true;
}

void LineOutlets::CloseFile() {
  // Declared before the guard because locals die in reverse order.
  std::unique_ptr<std::ofstream> closed;  // closed after the lock is released
  std::lock_guard<std::mutex> g(file_lock_);
  closed = std::move(file_);
}

void LineOutlets::Write(std::string_view line) {
  if (to_stderr_ && stderr_mark_.empty()) {
    std::fwrite(line.data(), 1, line.size(), stderr);
  } else if (to_stderr_) {
    // One write, so lines of two threads do not interleave.
    std::string marked = stderr_mark_;
    marked += line;
    std::fwrite(marked.data(), 1, marked.size(), stderr);
  }
  std::lock_guard<std::mutex> g(file_lock_);
  if (file_) {
    *file_ << line;
    // Flushed per line, so the text does not linger in the stream's buffer if the process ends
    // abruptly.
    file_->flush();
  }
}

}  // namespace platform::engine
