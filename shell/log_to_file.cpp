#include "shell/log_to_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/engine/application.h"
#include "shell/log_queue.h"

namespace App {

namespace fs = std::filesystem;
using platform::engine::Log;
using platform::engine::LogLevel;

// What the log subscriber and the writer share; it outlives a subscriber
// call that is still running when the object goes.
struct LogToFile::Shared {
  explicit Shared(std::size_t capacity) : queue(capacity) {}
  LogQueue queue;
  std::atomic<bool> enabled{false};
  bool dropping = false;  // main thread only
};

namespace {

std::tm LocalTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::string RandomChars(std::size_t n) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
  std::string s(n, '0');
  for (auto& c : s) c = kChars[pick(rd)];
  return s;
}

// Appends every record and a line end with one open; false with the reason.
bool AppendRecords(const std::string& file, const std::vector<std::string>& records, std::string& why) {
  std::string text;
  for (const auto& r : records) {
    text += r;
    text += '\n';
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::generic_category().message(errno);
    return false;
  }
  bool ok = true;
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = std::generic_category().message(n < 0 ? errno : EIO);
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && ok) {
    why = std::generic_category().message(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

// Runs until the queue is closed and empty. Its warnings are written on this
// thread, so they never come back into the queue.
void LogToFile::WriteRecords(std::shared_ptr<Shared> shared, std::string file) {
  std::vector<std::string> batch;
  bool failing = false;
  while (shared->queue.TakeAll(batch)) {
    std::string why;
    if (AppendRecords(file, batch, why)) {
      failing = false;
    } else if (!failing) {
      failing = true;
      Log::Warning("LogToFile: cannot write '" + file + "': " + why + "; log records are dropped until it can");
    }
    batch.clear();
  }
}

LogToFile::LogToFile(std::size_t capacity) : shared_(std::make_shared<Shared>(capacity)) {}

LogToFile::~LogToFile() { Stop(); }

bool LogToFile::EnableLogFile() const { return shared_->enabled.load(std::memory_order_relaxed); }
void LogToFile::SetEnableLogFile(bool on) { shared_->enabled.store(on, std::memory_order_relaxed); }

void LogToFile::Init() {
  if (running()) return;
  const std::string data = platform::engine::Application::persistentDataPath();
  if (data.empty()) throw std::runtime_error("LogToFile: no writable data folder");
  const fs::path folder = fs::path(data) / "log";
  fs::create_directories(folder);
  logFileName_ = (folder / randLogName()).string();

  shared_->queue.Reopen();
  // OnLogReceived: main-thread messages only, formatted and queued without waiting.
  subscription_ = Log::Subscribe([shared = shared_](LogLevel type, const std::string& msg, const std::string& stack) {
    if (!shared->enabled.load(std::memory_order_relaxed)) return;
    if (shared->queue.TryPush(FormatRecord(std::chrono::system_clock::now(), type, msg, stack))) {
      shared->dropping = false;
    } else if (!shared->dropping) {
      shared->dropping = true;  // set first: the warning comes back here and is dropped
      Log::Warning("LogToFile: the queue is full; log records are dropped until the writer catches up");
    }
  });
  startWriteLog();
}

void LogToFile::startWriteLog() { writer_ = std::thread(WriteRecords, shared_, logFileName_); }

void LogToFile::Stop() {
  if (!running()) return;
  Log::Unsubscribe(subscription_);
  subscription_ = 0;
  shared_->queue.Close();
  writer_.join();
}

const std::string& LogToFile::randLogName() {
  static const std::string name = FileNameFor(LocalTime(std::time(nullptr)), RandomChars(8));
  return name;
}

std::string LogToFile::FileNameFor(const std::tm& local, std::string_view random) {
  return fmt::format("{:04}-{:02}-{:02}-T-{:02}-{:02}-{}.log", local.tm_year + 1900, local.tm_mday, local.tm_mon + 1,
                     local.tm_hour, local.tm_min, random);
}

std::string LogToFile::FormatRecord(std::chrono::system_clock::time_point at, LogLevel type, std::string_view msg,
                                    std::string_view stack) {
  using namespace std::chrono;
  const std::tm tm = LocalTime(system_clock::to_time_t(at));
  const auto ms = duration_cast<milliseconds>(at.time_since_epoch()).count() % 1000;
  std::string r = fmt::format("Date: {:04}/{:02}/{:02} {:02}:{:02}:{:02}:{:03}\tType: ", tm.tm_year + 1900,
                              tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms < 0 ? ms + 1000 : ms);
  r += KindName(type);
  r += "\tMessage: ";
  r += msg;
  r += "\nStack: ";
  r += stack;
  return r;
}

std::string_view LogToFile::KindName(LogLevel type) {
  switch (type) {
    case LogLevel::Info:
      return "Log";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Error:
      return "Error";
    case LogLevel::Exception:
      return "Exception";
  }
  return "Log";
}

}  // namespace App
