#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/main_thread.h"

using namespace platform::engine;

TEST(Log, SubscribersSeeMainThreadMessagesOnly) {
  MainThread::Set();
  Log::SetStderr(false);
  std::vector<std::string> seen;
  int id = Log::Subscribe([&](LogLevel, const std::string& t) { seen.push_back(t); });
  LogCapture all;
  Log::Info("main");
  std::thread([] { Log::Warning("worker"); }).join();
  Log::Unsubscribe(id);
  Log::Error("after");
  EXPECT_EQ(seen, std::vector<std::string>{"main"});
  EXPECT_EQ(all.Texts(), (std::vector<std::string>{"main", "worker", "after"}));
  EXPECT_EQ(all.Texts(LogLevel::Warning), std::vector<std::string>{"worker"});
}

TEST(Log, ExceptionCarriesMessageThenStack) {
  Log::SetStderr(false);
  LogCapture cap;
  Log::Exception("boom", "at frame");
  ASSERT_EQ(cap.Entries().size(), 1u);
  EXPECT_EQ(cap.Entries()[0].first, LogLevel::Exception);
  EXPECT_EQ(cap.Entries()[0].second, "boom\nat frame");
  EXPECT_EQ(LogPrefix(LogLevel::Exception), "[exception] ");
}
