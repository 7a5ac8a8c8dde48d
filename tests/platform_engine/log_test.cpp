/*
 * Checks who receives a log message and in what form. Subscribers get the message and the stack as
 * separate texts, and only for messages from the main thread. LogCapture receives messages from
 * any thread and joins the two with a newline. Subscriptions and captures are registered for the
 * process, so tests unsubscribe by id before they end.
 */
#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/main_thread.h"

using namespace platform::engine;

TEST(Log, SubscribersSeeMainThreadMessagesOnly) {
  // Makes the test's own thread the main one, so "main" counts as a main-thread message and
  // "worker" does not.
  MainThread::Set();
  Log::SetStderr(false);
  std::vector<std::string> seen;
  int id = Log::Subscribe([&](LogLevel, const std::string& t, const std::string&) { seen.push_back(t); });
  LogCapture all;
  Log::Info("main");
  std::thread([] { Log::Warning("worker"); }).join();
  Log::Unsubscribe(id);
  // Logged after Unsubscribe, so only the capture sees it.
  Log::Error("after");
  EXPECT_EQ(seen, std::vector<std::string>{"main"});
  EXPECT_EQ(all.Texts(), (std::vector<std::string>{"main", "worker", "after"}));
  EXPECT_EQ(all.Texts(LogLevel::Warning), std::vector<std::string>{"worker"});
}

TEST(Log, ARemovedSinkMayLogAsItGoes) {
  // What a sink holds is released after the log's lock: logging from its
  // destructor must not deadlock.
  Log::SetStderr(false);
  struct LogsWhenReleased {
    ~LogsWhenReleased() { Log::Info("sink released"); }
  };
  LogCapture cap;
  // One pass for a plain sink and one for a subscriber. Each is removed as soon as it is
  // registered and logs once on release, hence the count of 2.
  for (bool subscriber : {false, true}) {
    auto held = std::make_shared<LogsWhenReleased>();
    Log::Sink sink = [held](LogLevel, const std::string&) {};
    held.reset();  // the registered sink holds the only reference
    if (subscriber)
      Log::Unsubscribe(Log::Subscribe([sink = std::move(sink)](LogLevel, const std::string&, const std::string&) {}));
    else
      Log::RemoveSink(Log::AddSink(std::move(sink)));
  }
  EXPECT_EQ(cap.Count("sink released"), 2u);
}

TEST(Log, ExceptionCarriesMessageThenStack) {
  MainThread::Set();
  Log::SetStderr(false);
  LogCapture cap;
  std::vector<std::string> parts;
  int id = Log::Subscribe([&](LogLevel, const std::string& m, const std::string& s) { parts = {m, s}; });
  Log::Exception("boom", "at frame");
  Log::Unsubscribe(id);
  EXPECT_EQ(parts, (std::vector<std::string>{"boom", "at frame"}));  // subscribers get them apart
  ASSERT_EQ(cap.Entries().size(), 1u);
  EXPECT_EQ(cap.Entries()[0].first, LogLevel::Exception);
  EXPECT_EQ(cap.Entries()[0].second, "boom\nat frame");
  EXPECT_EQ(LogPrefix(LogLevel::Exception), "[exception] ");
}
