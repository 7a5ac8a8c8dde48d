/*
 * Turns each log call into one entry and delivers it in the calling thread: first to stderr and
 * the file, then to the sinks, then, for calls on the main thread, to the subscribers. Write and
 * Exception both go through Emit, which works on snapshots of the callback lists kept in one
 * process-wide state. LogCapture is itself a sink that gathers entries under its own mutex.
 */
#include "platform/engine/log.h"

#include "platform/engine/error.h"
#include "platform/engine/log_outlets.h"
#include "platform/engine/main_thread.h"

namespace platform::engine {
namespace {

struct LogState {
  CallbackList<Log::Sink> sinks;
  CallbackList<Log::Subscriber> subscribers;
  LineOutlets lines;
};

// Built on first use, so a static initialiser elsewhere can already log.
LogState& State() {
  static LogState* s = new LogState();  // outlives static destructors
  return *s;
}

}  // namespace

std::string_view LogPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    case LogLevel::Exception: return "[exception] ";
  }
  // Reached only by a value outside the four levels, such as a cast integer.
  return "[info] ";
}

namespace {

// Sinks, stderr and the file get message and stack as one text; subscribers
// get them apart.
void Emit(LogLevel level, std::string_view message, std::string_view stack) {
  // Noted before any output, so the count is raised before a callback runs.
  if (level == LogLevel::Exception) NoteCaughtError();
  auto& s = State();
  std::string text(message);
  if (!stack.empty()) {
    text += "\n";
    text += stack;
  }
  // Both snapshots come before the first output, so a callback added by a sink first sees the next
  // entry.
  auto sinks = s.sinks.Snapshot();
  std::vector<std::shared_ptr<Log::Subscriber>> subs;
  if (MainThread::IsCurrent()) subs = s.subscribers.Snapshot();
  // Message "boom" with stack "at f" is written as "[exception] boom", a newline, "at f" and a
  // final newline; sinks get the same text without prefix or final newline.
  s.lines.Write(std::string(LogPrefix(level)) + text + "\n");
  for (auto& fn : sinks) (*fn)(level, text);
  if (subs.empty()) return;
  const std::string msg(message), trace(stack);
  for (auto& fn : subs) (*fn)(level, msg, trace);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) { Emit(level, message, {}); }

void Log::Exception(std::string_view message, std::string_view stack) { Emit(LogLevel::Exception, message, stack); }

int Log::AddSink(Sink sink) { return State().sinks.Add(std::move(sink)); }
void Log::RemoveSink(int id) { State().sinks.Remove(id); }
void Log::SetStderr(bool on) { State().lines.SetStderr(on); }
bool Log::OpenFile(const std::string& path) { return State().lines.OpenFile(path); }
void Log::CloseFile() { State().lines.CloseFile(); }
int Log::Subscribe(Subscriber subscriber) { return State().subscribers.Add(std::move(subscriber)); }
void Log::Unsubscribe(int id) { State().subscribers.Remove(id); }

LogCapture::LogCapture() {
  sink_ = Log::AddSink([this](LogLevel level, const std::string& text) {
    std::lock_guard<std::mutex> g(mutex_);
    entries_.emplace_back(level, text);
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<std::pair<LogLevel, std::string>> LogCapture::Entries() const {
  std::lock_guard<std::mutex> g(mutex_);
  return entries_;
}

std::vector<std::string> LogCapture::Texts() const {
  std::lock_guard<std::mutex> g(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.second);
  return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard<std::mutex> g(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.first == level) out.push_back(e.second);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts entries, not occurrences: "a" in the single entry "banana" gives 1. An empty fragment
// matches every entry.
size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard<std::mutex> g(mutex_);
  size_t n = 0;
  for (auto& e : entries_)
    if (e.second.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> g(mutex_);
  entries_.clear();
}

}  // namespace platform::engine
