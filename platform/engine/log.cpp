#include "platform/engine/log.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/engine/error.h"
#include "platform/engine/main_thread.h"

namespace platform::engine {
namespace {

template <class F>
struct Entry {
  int id;
  std::shared_ptr<F> fn;
};

// Lock order: the lists are copied under the lock and called outside it, so a
// sink may log or unsubscribe without deadlock.
struct LogState {
  std::mutex lock;
  std::vector<Entry<Log::Sink>> sinks;
  std::vector<Entry<Log::Subscriber>> subscribers;
  int next_id = 1;
  bool to_stderr = true;
  std::mutex file_lock;
  std::unique_ptr<std::ofstream> file;
};

LogState& State() {
  static LogState* s = new LogState();  // outlives static destructors
  return *s;
}

template <class F>
int AddEntry(std::vector<Entry<F>> LogState::*list, F fn) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  int id = s.next_id++;
  (s.*list).push_back({id, std::make_shared<F>(std::move(fn))});
  return id;
}

template <class F>
void RemoveEntry(std::vector<Entry<F>> LogState::*list, int id) {
  auto& s = State();
  // The sink goes after the lock is released: its captures may log as they die.
  std::shared_ptr<F> dropped;
  std::lock_guard<std::mutex> g(s.lock);
  auto& entries = s.*list;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->id != id) continue;
    dropped = std::move(it->fn);
    entries.erase(it);
    return;
  }
}

}  // namespace

std::string_view LogPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    case LogLevel::Exception: return "[exception] ";
  }
  return "[info] ";
}

namespace {

// Sinks, stderr and the file get message and stack as one text; subscribers
// get them apart.
void Emit(LogLevel level, std::string_view message, std::string_view stack) {
  if (level == LogLevel::Exception) NoteCaughtError();
  auto& s = State();
  std::string text(message);
  if (!stack.empty()) {
    text += "\n";
    text += stack;
  }
  std::vector<Entry<Log::Sink>> sinks;
  std::vector<Entry<Log::Subscriber>> subs;
  bool to_stderr;
  {
    std::lock_guard<std::mutex> g(s.lock);
    sinks = s.sinks;
    if (MainThread::IsCurrent()) subs = s.subscribers;
    to_stderr = s.to_stderr;
  }
  std::string line = std::string(LogPrefix(level)) + text + "\n";
  if (to_stderr) std::fwrite(line.data(), 1, line.size(), stderr);
  {
    std::lock_guard<std::mutex> g(s.file_lock);
    if (s.file) {
      *s.file << line;
      s.file->flush();
    }
  }
  for (auto& e : sinks) (*e.fn)(level, text);
  if (subs.empty()) return;
  const std::string msg(message), trace(stack);
  for (auto& e : subs) (*e.fn)(level, msg, trace);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) { Emit(level, message, {}); }

void Log::Exception(std::string_view message, std::string_view stack) { Emit(LogLevel::Exception, message, stack); }

int Log::AddSink(Sink sink) { return AddEntry(&LogState::sinks, std::move(sink)); }
void Log::RemoveSink(int id) { RemoveEntry(&LogState::sinks, id); }

void Log::SetStderr(bool on) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  s.to_stderr = on;
}

bool Log::OpenFile(const std::string& path) {
  auto f = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!*f) return false;
  auto& s = State();
  std::lock_guard<std::mutex> g(s.file_lock);
  s.file = std::move(f);
  return true;
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.file_lock);
  s.file.reset();
}

int Log::Subscribe(Subscriber subscriber) { return AddEntry(&LogState::subscribers, std::move(subscriber)); }
void Log::Unsubscribe(int id) { RemoveEntry(&LogState::subscribers, id); }

LogCapture::LogCapture() {
  sink_ = Log::AddSink([this](LogLevel level, const std::string& text) {
    std::lock_guard<std::mutex> g(mutex_);
    entries_.emplace_back(level, text);
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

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
