// The file-log writer: main-thread messages reach this run's file through the
// writer thread, nothing is lost, and the main thread never waits on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "shell/log_queue.h"
#include "shell/log_to_file.h"
#include "tests/common/subprocess.h"
#include "tests/common/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using App::LogQueue;
using App::LogToFile;
using platform::engine::Log;
using platform::engine::LogCapture;
using platform::engine::LogLevel;

// Gives each test a folder of its own and points persistentDataPath into it. LogToFile puts its
// file under Persistent/log there. The file name comes from randLogName, which repeats within the
// process, so separate folders keep one test's records out of the next.
class LogToFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::engine::MainThread::Set();
    Log::SetStderr(false);
    platform::engine::AppSettings s{};
    s.persistentDataPath = dir_.str() + "/Persistent";
    platform::engine::Application::Configure(s);
  }
  void TearDown() override { platform::engine::Application::Configure({}); }

  // The records of the file, each without its line end.
  std::vector<std::string> Records(const std::string& file) {
    // Messages and stacks can span lines, so the cut is made where a line feed is followed by
    // "Date: ". "Date: A\nDate: B\n" has 16 characters: the first search gives 7, next becomes 8
    // and the record is 7 long; the second search finds nothing, next is 16 and the record is
    // again 7 long. An empty file gives no records. The file must end with a line feed, since the
    // last character is dropped.
    const std::string text = subprocess::ReadFile(file);
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
      size_t next = text.find("\nDate: ", at);
      next = next == std::string::npos ? text.size() : next + 1;
      out.push_back(text.substr(at, next - at - 1));
      at = next;
    }
    return out;
  }

  // Once the failure is gone: a new run of `log` writes its record.
  void ExpectANewRunWritesAgain(LogToFile& log) {
    log.Init();
    log.SetEnableLogFile(true);
    Log::Info("kept");
    log.Stop();
    const auto records = Records(log.logFileName());
    // Records dropped while the writer was failing must not turn up in this run. ASSERT stops
    // before records[0] is read from an empty list.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("Message: kept"), std::string::npos);
  }

  TempDir dir_;
};

TEST_F(LogToFileTest, ABurstFromTheMainThreadIsWrittenWholeAndInOrder) {
  LogToFile log;
  log.Init();
  log.SetEnableLogFile(true);
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([t] {
      // These 1000 messages come from threads other than the main one and must not reach the file;
      // the count of 10000 and the pattern below both fail if one does.
      for (int i = 0; i < 250; ++i) Log::Info("worker " + std::to_string(t));
    });
  for (int i = 0; i < 10000; ++i) Log::Info("main " + std::to_string(i));
  for (auto& w : workers) w.join();
  log.Stop();  // writes what is still queued

  const auto records = Records(log.logFileName());
  ASSERT_EQ(records.size(), 10000u);
  // regex_match needs the whole record to fit, so an Info message must be written as Log and have
  // an empty stack.
  const std::regex shape(R"(Date: \d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}:\d{3}\tType: Log\tMessage: main (\d+)\nStack: )");
  for (size_t i = 0; i < records.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(records[i], m, shape)) << records[i];
    ASSERT_EQ(m[1].str(), std::to_string(i));
  }
  // After Stop nothing is recorded and no writer waits.
  EXPECT_FALSE(log.running());
  Log::Info("after stop");
  EXPECT_EQ(Records(log.logFileName()).size(), 10000u);
}

TEST_F(LogToFileTest, RecordsKeepKindsLinesAndStacks) {
  LogToFile log;
  log.Init();
  log.SetEnableLogFile(true);
  Log::Warning("first line\nsecond line");
  Log::Error("bad");
  Log::Exception("boom", "at main:3\nat chunk:1");
  log.Stop();
  const auto records = Records(log.logFileName());
  ASSERT_EQ(records.size(), 3u);
  const auto tail = [](const std::string& r) { return r.substr(r.find("\tType: ")); };
  EXPECT_EQ(tail(records[0]), "\tType: Warning\tMessage: first line\nsecond line\nStack: ");
  EXPECT_EQ(tail(records[1]), "\tType: Error\tMessage: bad\nStack: ");
  EXPECT_EQ(tail(records[2]), "\tType: Exception\tMessage: boom\nStack: at main:3\nat chunk:1");
  // Appended, each with its line end.
  EXPECT_EQ(subprocess::ReadFile(log.logFileName()).back(), '\n');
  // The second run keeps the file name and appends, so the three earlier records stay and the
  // count becomes four.
  log.Init();
  log.SetEnableLogFile(true);
  Log::Info("again");
  log.Stop();
  EXPECT_EQ(Records(log.logFileName()).size(), 4u);
}

TEST_F(LogToFileTest, DisabledItQueuesNothingAndLeavesNoFile) {
  const fs::path folder = dir_.path() / "Persistent" / "log";
  {
    LogToFile log;
    log.Init();
    // Holds because randLogName gives the same name on repeated calls; a name drawn anew each time
    // would not match.
    EXPECT_EQ(log.logFileName(), (folder / LogToFile::randLogName()).string());
    Log::Info("not recorded");
    log.Stop();
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(LogToFileTest, FileNamesPutTheDayBeforeTheMonth) {
  std::tm tm{};
  tm.tm_year = 2027 - 1900;
  tm.tm_mon = 2;  // March
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 7;
  // Day 5 and month 3 give 05-03 here, while FormatRecord below writes the same day as 2027/03/05.
  EXPECT_EQ(LogToFile::FileNameFor(tm, "k3x9a0zq"), "2027-05-03-T-14-07-k3x9a0zq.log");
  EXPECT_TRUE(
      std::regex_match(LogToFile::randLogName(), std::regex(R"(\d{4}(-\d{2}){2}-T(-\d{2}){2}-[a-z0-9]{8}\.log)")))
      << LogToFile::randLogName();

  tm.tm_sec = 9;
  // Lets mktime decide about daylight saving time, so the hour stays 14 whatever the local zone;
  // FormatRecord turns the time back into local time.
  tm.tm_isdst = -1;
  const auto at = std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(45);
  EXPECT_EQ(LogToFile::FormatRecord(at, LogLevel::Info, "m", "s"),
            "Date: 2027/03/05 14:07:09:045\tType: Log\tMessage: m\nStack: s");
}

TEST_F(LogToFileTest, AFailingDiskDropsWithOneWarningAndRecovers) {
  LogToFile log;
  log.Init();
  log.SetEnableLogFile(true);
  const fs::path folder = fs::path(log.logFileName()).parent_path();
  // Taking the folder away after enabling makes opening the file fail, even for a root user, whom
  // file permissions would not stop.
  fs::remove_all(folder);
  LogCapture cap;
  for (int i = 0; i < 50; ++i) {
    Log::Info("lost");
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // several batches fail
  }
  // Stop lets the writer finish with what is queued, so a second warning would be there to be
  // counted.
  log.Stop();
  EXPECT_EQ(cap.Count("LogToFile: cannot write '" + log.logFileName() + "': No such file or directory"), 1u);

  fs::create_directories(folder);
  ExpectANewRunWritesAgain(log);
}

// A disk that fills up under the writer: records are dropped with one
// warning that names the reason, the main thread never waits, and once the
// disk has room again the records get through.
TEST_F(LogToFileTest, AFullDiskDropsWithOneWarningAndRecovers) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  LogToFile log;
  log.Init();
  // /dev/full opens normally but fails writes with "No space left on device", so this reaches the
  // write error, not the open error of the test above. The link needs the folder and name that
  // Init sets, and must exist before the first record.
  fs::create_symlink("/dev/full", log.logFileName());
  log.SetEnableLogFile(true);
  LogCapture cap;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 2000; ++i) {
    Log::Info("lost " + std::to_string(i));
    if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // several batches fail
  }
  // The loop sleeps 20 times for 1 ms, so the limit leaves room for a slow machine yet catches a
  // main thread held up by failing writes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  log.Stop();
  EXPECT_EQ(cap.Count("LogToFile: cannot write '" + log.logFileName() +
                      "': No space left on device; log records are dropped until it can"),
            1u);

  fs::remove(log.logFileName());
  ExpectANewRunWritesAgain(log);
}

TEST_F(LogToFileTest, AFullQueueDropsWithOneWarningWithoutWaiting) {
  // With room for zero records no message gets into the queue, so the writer has nothing to write
  // and no file appears.
  LogToFile log(0);
  log.Init();
  log.SetEnableLogFile(true);
  LogCapture cap;
  for (int i = 0; i < 100; ++i) Log::Info("dropped");
  log.Stop();
  EXPECT_EQ(cap.Count("LogToFile: the queue is full"), 1u);
  EXPECT_FALSE(fs::exists(log.logFileName()));
}

TEST_F(LogToFileTest, InitFailsWhenTheFolderCannotBeMade) {
  // A plain file named log stands where Init needs a folder, so creating the folder throws, and
  // Init must not leave a writer running.
  dir_.Write("Persistent/log", "a file where the folder goes");
  LogToFile log;
  EXPECT_THROW(log.Init(), fs::filesystem_error);
  EXPECT_FALSE(log.running());
}

TEST(LogQueue, BoundedAddingAndClosing) {
  LogQueue q(2);
  EXPECT_TRUE(q.TryPush("a"));
  EXPECT_TRUE(q.TryPush("b"));
  EXPECT_FALSE(q.TryPush("c"));
  std::vector<std::string> got;
  // TakeAll waits while the queue is open and empty, so this call comes after the pushes. It
  // empties the queue, which leaves room for d and e below even if the taker has not run yet.
  ASSERT_TRUE(q.TakeAll(got));
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));

  // A waiting taker wakes for a record, then for the close; what was queued
  // before the close still comes out.
  std::vector<std::string> seen;
  std::thread taker([&] {
    std::vector<std::string> batch;
    while (q.TakeAll(batch)) {
      seen.insert(seen.end(), batch.begin(), batch.end());
      batch.clear();
    }
  });
  EXPECT_TRUE(q.TryPush("d"));
  EXPECT_TRUE(q.TryPush("e"));
  q.Close();
  // The taker writes seen until it ends; reading it before join would be a data race.
  taker.join();
  EXPECT_EQ(seen, (std::vector<std::string>{"d", "e"}));
  EXPECT_FALSE(q.TryPush("f"));
}

}  // namespace
