#pragma once
// Copies the engine log's main-thread messages into one text file per run,
// under the writable data folder's "log" folder. The log callback only
// formats a record and queues it; one writer thread appends the records to
// the file. Nothing in the shell starts it, and scripts do not see it.
//
// The main thread never waits on the disk: a full queue or a failing write
// drops records with one warning until records get through again. Stop
// writes what is still queued before the writer ends.
#include <chrono>
#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/engine/log.h"

namespace App {

class LogToFile {
 public:
  static constexpr std::size_t kDefaultCapacity = 100000;  // queued records

  explicit LogToFile(std::size_t capacity = kDefaultCapacity);
  ~LogToFile();
  LogToFile(const LogToFile&) = delete;
  LogToFile& operator=(const LogToFile&) = delete;

  // Records are made only while set; false at start.
  bool EnableLogFile() const;
  void SetEnableLogFile(bool on);

  // Makes the "log" folder (its error passes to the caller, and then nothing
  // starts), subscribes to the engine log and starts the writer. Does
  // nothing while running; after Stop it starts again on the same file.
  void Init();
  // Unsubscribes, writes what is queued and ends the writer.
  void Stop();
  bool running() const { return writer_.joinable(); }

  // Full path of this run's file; empty before Init.
  const std::string& logFileName() const { return logFileName_; }
  // This process's file name, made once when first needed.
  static const std::string& randLogName();
  // "yyyy-dd-MM-T-HH-mm-" (day before month) + `random` + ".log".
  static std::string FileNameFor(const std::tm& local, std::string_view random);
  // "Date: <yyyy/MM/dd HH:mm:ss:fff>\tType: <kind>\tMessage: <msg>\nStack: <stack>".
  static std::string FormatRecord(std::chrono::system_clock::time_point at, platform::engine::LogLevel type,
                                  std::string_view msg, std::string_view stack);
  // "Log", "Warning", "Error" or "Exception".
  static std::string_view KindName(platform::engine::LogLevel type);

 private:
  struct Shared;
  void startWriteLog();
  static void WriteRecords(std::shared_ptr<Shared> shared, std::string file);

  std::shared_ptr<Shared> shared_;
  std::string logFileName_;
  int subscription_ = 0;
  std::thread writer_;
};

}  // namespace App
