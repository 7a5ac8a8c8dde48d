/*
 * Turns static calls on the registered log class into entries and sends each one to the line
 * outlets, then to the sinks. A call runs the lambda made by Writer, which checks the arguments
 * and hands an entry to AndroidLog::Write. Outlets and sinks live in one process-wide LogState, so
 * sinks can be added before or after RegisterAndroidLog. AndroidLogCapture is one such sink and
 * gathers entries under its own mutex.
 */
#include "platform/java/android_log.h"

#include "platform/engine/log_outlets.h"
#include "platform/java/interop.h"

namespace platform::java {
namespace {

struct LogState {
  platform::engine::CallbackList<AndroidLog::Sink> sinks;
  platform::engine::LineOutlets lines{"logcat "};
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
    // Computed before the next statement moves both strings away. Tag "Net" with message "up"
    // gives 3 + 2 + 2 = 7.
    const auto written = int32_t(tag.size() + 2 + message->size());
    AndroidLog::Write({priority, std::move(tag), std::move(*message)});
    return written;
  };
}

}  // namespace

std::string AndroidLogEntry::Line() const { return std::string(1, priority) + "/" + tag + ": " + message; }

void AndroidLog::Write(const AndroidLogEntry& entry) {
  auto& s = State();
  auto sinks = s.sinks.Snapshot();
  s.lines.Write(entry.Line() + "\n");
  for (auto& fn : sinks) (*fn)(entry);
}

int AndroidLog::AddSink(Sink sink) { return State().sinks.Add(std::move(sink)); }
void AndroidLog::RemoveSink(int id) { State().sinks.Remove(id); }
void AndroidLog::SetStderr(bool on) { State().lines.SetStderr(on); }
bool AndroidLog::OpenFile(const std::string& path) { return State().lines.OpenFile(path); }
void AndroidLog::CloseFile() { State().lines.CloseFile(); }

AndroidLogCapture::AndroidLogCapture() {
  // The sink holds a pointer to this object, so the capture must stay at one address while
  // registered. Entries can arrive from several threads, hence the lock.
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
  // Iterates over the copy Entries() returns, so writers are not blocked while the lines are
  // built.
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
