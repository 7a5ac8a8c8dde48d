#pragma once
// Errors that escape engine callbacks are reported, never propagated: the
// frame goes on with the next callback.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::engine {

// An error that carries the stack text of where it was raised.
class TracedError : public std::runtime_error {
 public:
  TracedError(const std::string& message, std::string stack)
      : std::runtime_error(message), stack_(std::move(stack)) {}
  explicit TracedError(const std::string& message) : std::runtime_error(message) {}

  const std::string& stack_trace() const { return stack_; }

 private:
  std::string stack_;
};

// Writes one exception-level entry: the message, then "\n" and the stack
// when the error carries one.
void ReportException(const std::exception& e);
// For errors that are no std::exception.
void ReportUnknownException();

// Errors caught and reported since the process started: every
// exception-level log entry counts, and so does each error a caller catches
// and logs in its own words, which it tells with NoteCaughtError. Any thread.
void NoteCaughtError();
int64_t CaughtErrorCount();

// Runs f; anything escaping it is reported once.
template <class F>
void Guarded(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const std::exception& e) {
    ReportException(e);
  } catch (...) {
    ReportUnknownException();
  }
}

}  // namespace platform::engine
