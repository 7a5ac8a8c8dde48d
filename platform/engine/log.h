#pragma once
// The engine log: four levels, any number of sinks, and subscribers that only
// ever see messages written on the main thread.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::engine {

enum class LogLevel { Info, Warning, Error, Exception };

// "[info] ", "[warning] ", "[error] ", "[exception] ".
std::string_view LogPrefix(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;
  // A message and, for an escaped error, its stack apart (else empty).
  using Subscriber = std::function<void(LogLevel, const std::string& message, const std::string& stack)>;

  static void Write(LogLevel level, std::string_view message);
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  // An escaped error: its message, then its stack, in one entry. Each
  // exception-level entry counts as a caught error (CaughtErrorCount).
  static void Exception(std::string_view message, std::string_view stack = {});

  // Sinks receive every message from every thread, in the writer's thread.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void SetStderr(bool on);
  // Opens (truncates) FILE as a sink; false when it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();

  // Subscribers see messages written on the main thread only.
  static int Subscribe(Subscriber subscriber);
  static void Unsubscribe(int id);
};

// Collects every message while alive; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::pair<LogLevel, std::string>> Entries() const;
  std::vector<std::string> Texts() const;
  // Messages of one level, in order.
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<LogLevel, std::string>> entries_;
  int sink_ = 0;
};

}  // namespace platform::engine
