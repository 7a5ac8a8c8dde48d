#include "platform/java/android_log.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/java/interop.h"

namespace platform::java {
namespace {

struct SinkEntry {
  int id;
  std::shared_ptr<AndroidLog::Sink> fn;
};

// The sink list is copied under the lock and called outside it, so a sink may
// write or remove itself without deadlock.
struct LogState {
  std::mutex lock;
  std::vector<SinkEntry> sinks;
  int next_id = 1;
  bool to_stderr = true;
  std::mutex file_lock;
  std::unique_ptr<std::ofstream> file;
};

LogState& State() {
  static LogState* s = new LogState();  // outlives static destructors
  return *s;
}

JavaClassImpl::MethodFn Writer(std::string name, char priority) {
  return [name = std::move(name), priority](const Args& args) -> Value {
    ExpectArgCount(args, 2, std::string(kAndroidLogClass) + "." + name);
    // As on a device: a null tag prints as "null", a null message is refused.
    std::string tag = args[0].AsOptString().value_or("null");
    auto message = args[1].AsOptString();
    if (!message) throw JavaException("java.lang.NullPointerException: println needs a message");
    const auto written = int32_t(tag.size() + 2 + message->size());
    AndroidLog::Write({priority, std::move(tag), std::move(*message)});
    return written;
  };
}

}  // namespace

std::string AndroidLogEntry::Line() const { return std::string(1, priority) + "/" + tag + ": " + message; }

void AndroidLog::Write(const AndroidLogEntry& entry) {
  auto& s = State();
  std::vector<SinkEntry> sinks;
  bool to_stderr;
  {
    std::lock_guard<std::mutex> g(s.lock);
    sinks = s.sinks;
    to_stderr = s.to_stderr;
  }
  const std::string line = entry.Line() + "\n";
  if (to_stderr) {
    const std::string marked = "logcat " + line;
    std::fwrite(marked.data(), 1, marked.size(), stderr);
  }
  {
    std::lock_guard<std::mutex> g(s.file_lock);
    if (s.file) {
      *s.file << line;
      s.file->flush();
    }
  }
  for (auto& e : sinks) (*e.fn)(entry);
}

int AndroidLog::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  const int id = s.next_id++;
  s.sinks.push_back({id, std::make_shared<Sink>(std::move(sink))});
  return id;
}

void AndroidLog::RemoveSink(int id) {
  auto& s = State();
  // The sink goes after the lock is released: its captures may write as they die.
  std::shared_ptr<Sink> dropped;
  std::lock_guard<std::mutex> g(s.lock);
  for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
    if (it->id != id) continue;
    dropped = std::move(it->fn);
    s.sinks.erase(it);
    return;
  }
}

void AndroidLog::SetStderr(bool on) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  s.to_stderr = on;
}

bool AndroidLog::OpenFile(const std::string& path) {
  auto f = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!*f) return false;
  auto& s = State();
  std::lock_guard<std::mutex> g(s.file_lock);
  s.file = std::move(f);
  return true;
}

void AndroidLog::CloseFile() {
  std::unique_ptr<std::ofstream> closed;
  auto& s = State();
  std::lock_guard<std::mutex> g(s.file_lock);
  closed = std::move(s.file);
}

AndroidLogCapture::AndroidLogCapture() {
  sink_ = AndroidLog::AddSink([this](const AndroidLogEntry& e) {
    std::lock_guard<std::mutex> g(mutex_);
    entries_.push_back(e);
  });
}

AndroidLogCapture::~AndroidLogCapture() { AndroidLog::RemoveSink(sink_); }

std::vector<AndroidLogEntry> AndroidLogCapture::Entries() const {
  std::lock_guard<std::mutex> g(mutex_);
  return entries_;
}

std::vector<std::string> AndroidLogCapture::Lines() const {
  std::vector<std::string> out;
  for (const auto& e : Entries()) out.push_back(e.Line());
  return out;
}

void RegisterAndroidLog() {
  auto cls = std::make_shared<JavaClassImpl>();
  cls->Static("e", Writer("e", 'E'))
      .Static("w", Writer("w", 'W'))
      .Static("i", Writer("i", 'I'))
      .Static("d", Writer("d", 'D'))
      .Static("v", Writer("v", 'V'));
  JavaRegistry::Register(kAndroidLogClass, std::move(cls));
}

}  // namespace platform::java
