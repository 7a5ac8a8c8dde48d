#pragma once
// The simulated android.util.Log: static e, w, i, d and v taking (tag,
// message) and returning the number of bytes written. The Android log is a
// log of its own, apart from the engine log: its lines go to its own sinks
// (stderr, marked "logcat E/tag: message"; a file of its own; captures for
// tests), never to the engine log or its file.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform::java {

inline constexpr const char* kAndroidLogClass = "android.util.Log";

void RegisterAndroidLog();

// One line of the Android log; priority is the method's letter in capitals
// ('E', 'W', 'I', 'D', 'V').
struct AndroidLogEntry {
  char priority;
  std::string tag;
  std::string message;

  // "E/tag: message"
  std::string Line() const;
  friend bool operator==(const AndroidLogEntry&, const AndroidLogEntry&) = default;
};

class AndroidLog {
 public:
  using Sink = std::function<void(const AndroidLogEntry&)>;

  static void Write(const AndroidLogEntry& entry);

  // Sinks receive every entry from every thread, in the writer's thread.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // "logcat " + Line() on stderr; on at start.
  static void SetStderr(bool on);
  // Opens (truncates) FILE for Line()s; false when it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
};

// Collects every Android log entry while alive; for tests.
class AndroidLogCapture {
 public:
  AndroidLogCapture();
  ~AndroidLogCapture();
  AndroidLogCapture(const AndroidLogCapture&) = delete;
  AndroidLogCapture& operator=(const AndroidLogCapture&) = delete;

  std::vector<AndroidLogEntry> Entries() const;
  // Line() of each entry, in order.
  std::vector<std::string> Lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<AndroidLogEntry> entries_;
  int sink_ = 0;
};

}  // namespace platform::java
