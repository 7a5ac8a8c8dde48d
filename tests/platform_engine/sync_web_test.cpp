/*
 * Checks how work from other threads and web requests comes back to the main thread. Posted
 * closures, engine messages and request completions are queued and then delivered by
 * player.Step(). The tests therefore queue something, in places check that nothing has happened
 * yet, then step and look at the results. Worker threads are joined before the step, so the locals
 * captured by reference are not touched from two threads at once.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <unistd.h>

#include "engine_fixture.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/sync_context.h"
#include "platform/engine/time.h"
#include "platform/engine/web_request.h"

using namespace engine_test;
using ::testing::ElementsAre;

namespace {

using MainQueue = EngineTest;

TEST_F(MainQueue, WorkPostedFromWorkersRunsOnMainThreadNextFrame) {
  std::vector<std::string> ran;
  bool on_main = true;
  std::thread([&] {
    SynchronizationContext::Post([&] {
      // Combined with the earlier value, so one run on the wrong thread would leave it false for
      // good.
      on_main = on_main && MainThread::IsCurrent();
      ran.push_back("first");
      // Posted during the drain: waits for the next frame.
      SynchronizationContext::Post([&] { ran.push_back("later"); });
      // Thrown after the nested post: the error is logged once, "second" still runs in the same
      // drain, and "later" still arrives a frame after.
      throw std::runtime_error("posted work failed");
    });
    SynchronizationContext::Post([&] { ran.push_back("second"); });
  }).join();
  // The worker has finished by now, so an empty list shows that Post does not run the work in
  // place.
  EXPECT_TRUE(ran.empty());
  LogCapture cap;
  player.Step();
  EXPECT_THAT(ran, ElementsAre("first", "second"));
  EXPECT_TRUE(on_main);
  EXPECT_EQ(cap.Count("posted work failed"), 1u);
  player.Step();
  EXPECT_THAT(ran, ElementsAre("first", "second", "later"));
}

TEST_F(MainQueue, EngineMessagesReachFirstHandlerOfActiveObject) {
  auto go = GameObject::Create("Receiver");
  // Hidden objects can still be reached by name through messages.
  go->set_hideFlags(HideFlags::HideAndDontSave);
  struct Plain : Behaviour {};
  // This first component registers no handler. Delivery must pass over it, reach a, and stop
  // there, so b gets nothing.
  go->AddComponent<Plain>();
  auto a = go->AddComponent<Plain>();
  auto b = go->AddComponent<Plain>();
  std::vector<std::string> got;
  a->RegisterMessage("OnEvent", [&](const std::string& s) { got.push_back("a " + s); });
  b->RegisterMessage("OnEvent", [&](const std::string& s) { got.push_back("b " + s); });
  LogCapture cap;
  std::thread([] {
    EngineMessages::Send("Receiver", "OnEvent", "{\"x\":1}");
    EngineMessages::Send("Receiver", "Missing", "");
    EngineMessages::Send("Nobody", "OnEvent", "");
  }).join();
  player.Step();
  EXPECT_THAT(got, ElementsAre("a {\"x\":1}"));
  // One warning is for the handler "Missing" on an object that exists, the other for the object
  // "Nobody".
  EXPECT_EQ(cap.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(MainQueue, MessagesAndPostedWorkKeepOneOrderWhateverTheNames) {
  auto go = GameObject::Create("Receiver");
  struct Plain : Behaviour {};
  auto b = go->AddComponent<Plain>();
  std::vector<std::string> got;
  b->RegisterMessage("OnEvent", [&](const std::string& s) { got.push_back(s); });
  LogCapture cap;
  std::thread([&] {
    EngineMessages::Send("Receiver", "OnEvent", "1");
    // Sits between two messages to show that closures and messages share one order: the result
    // must be "1", "posted", "2".
    SynchronizationContext::Post([&] { got.push_back("posted"); });
    // More distinct names than the queue keeps: each still arrives whole.
    for (int i = 0; i < 300; ++i) EngineMessages::Send("Nobody" + std::to_string(i), "OnEvent", "");
    // These temporary strings are gone long before the step, so delivery cannot depend on the
    // caller's memory.
    EngineMessages::Send(std::string("Receiver"), std::string("OnEvent"), "2");
  }).join();
  player.Step();
  EXPECT_THAT(got, ElementsAre("1", "posted", "2"));
  auto w = cap.Texts(LogLevel::Warning);
  ASSERT_EQ(w.size(), 300u);
  // The last of the 300 warnings names the last object sent to, which shows that neither the order
  // nor the names got mixed up.
  EXPECT_EQ(w[299], "Engine message OnEvent to missing object \"Nobody299\"");
  // The same again, from the names kept now and from the emptied batch.
  got.clear();
  EngineMessages::Send("Receiver", "OnEvent", "3");
  player.Step();
  EXPECT_THAT(got, ElementsAre("3"));
}

// Gives each test a small directory on disk. The folder name has a space so that URL escaping is
// exercised.
class WebRequests : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes running side by side out of each other's directory.
    dir = std::filesystem::temp_directory_path() / ("engine_web_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "a b");
    // Binary mode keeps the newline as it is, and the temporary stream closes at the end of the
    // statement, so the file is complete before a request reads it.
    std::ofstream(dir / "a b" / "index.txt", std::ios::binary) << "1.0.0\n2";
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(WebRequests, FileUrlAndPlainPathCompleteInTheNextFrame) {
  std::string path = (dir / "a b" / "index.txt").string();
  std::vector<std::pair<int, WebResult>> got;
  // Stores the frame number with the result, so the test can tell when a completion ran as well as
  // what it carried.
  auto record = [&](const WebResult& r) { got.emplace_back(Time::frameCount(), r); };
  // Moves to frame 1, so that completions are expected in frame 2.
  player.Step();
  WebRequest::Get("file://" + std::string(path).replace(path.find("a b"), 3, "a%20b"), record);
  WebRequest::Get(path, record);
  WebRequest::Get((dir / "missing.txt").string(), record);
  // A folder opens as an empty stream; it is no empty file.
  WebRequest::Get((dir / "a b").string(), record);
  // Even a worker that is done already waits for the next frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(got.empty());
  player.Step();
  ASSERT_EQ(got.size(), 4u);
  // Results come in request order: 0 and 1 are the two forms of the same file, 2 is the missing
  // file, 3 the folder. A file that was read reports status 200, as a web answer would.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(got[i].first, 2);
    EXPECT_TRUE(got[i].second.ok);
    EXPECT_EQ(got[i].second.body, "1.0.0\n2");
    EXPECT_EQ(got[i].second.status, 200);
  }
  EXPECT_FALSE(got[2].second.ok);
  EXPECT_THAT(got[2].second.error, ::testing::HasSubstr("missing.txt"));
  EXPECT_FALSE(got[3].second.ok);
  EXPECT_EQ(got[3].second.status, 0);
  EXPECT_EQ(WebRequest::pending(), 0);
}

TEST_F(WebRequests, RefusedHttpConnectionFailsInALaterFrame) {
  std::optional<WebResult> got;
  int frame = 0;
  player.Step();
  WebRequest::Get("http://127.0.0.1:1/index.txt", [&](const WebResult& r) {
    got = r;
    frame = Time::frameCount();
  });
  // Bounds the wait to 500 frames with 10 ms between them, about 5 seconds, so a request that
  // never completes fails the test instead of hanging it.
  for (int i = 0; i < 500 && !got; ++i) {
    player.Step();
    if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(got.has_value());
  // The request was made in frame 1, so even a quick refusal must not call back from inside Get.
  EXPECT_GT(frame, 1);
  EXPECT_FALSE(got->ok);
  EXPECT_FALSE(got->error.empty());
  EXPECT_TRUE(got->body.empty());
}

TEST_F(WebRequests, ErrorInCompletionIsReportedAndLimitIsChecked) {
  LogCapture cap;
  WebRequest::Get((dir / "a b" / "index.txt").string(), [](const WebResult&) { throw std::runtime_error("handler"); });
  player.Step();
  EXPECT_EQ(cap.Count("handler"), 1u);

  EXPECT_EQ(WebRequest::ConnectionLimit(), 2);
  WebRequest::SetConnectionLimit(32);
  EXPECT_EQ(WebRequest::ConnectionLimit(), 32);
  EXPECT_THROW(WebRequest::SetConnectionLimit(0), std::out_of_range);
  // The limit is set through a static call, not on the player, so the value read above is put back
  // for later tests.
  WebRequest::SetConnectionLimit(2);
}

}  // namespace
