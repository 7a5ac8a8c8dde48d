#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/engine/main_thread.h"
#include "platform/java/oaid_sim.h"
#include "shell/loom.h"
#include "tests/services/services_fixture.h"

namespace {

using Korvane::SDK::OAIDozv;
using platform::engine::LogCapture;
using platform::engine::LogLevel;
using services_test::ServicesTest;
namespace engine = platform::engine;
namespace java = platform::java;

// What the callbacks saw, from whichever thread.
struct Calls {
  std::mutex lock;
  std::vector<std::string> names;
  std::vector<bool> onMain;
  OAIDozv::Callback Make(std::string name) {
    return [this, name] {
      std::lock_guard<std::mutex> g(lock);
      names.push_back(name);
      onMain.push_back(engine::MainThread::IsCurrent());
    };
  }
  std::vector<std::string> Names() {
    std::lock_guard<std::mutex> g(lock);
    return names;
  }
};

class OaidTest : public ServicesTest {
 protected:
  std::shared_ptr<java::OaidSimulation> Library(java::OaidSettings::Outcome outcome, double delay = 0) {
    java::OaidSettings s;
    s.outcome = outcome;
    s.id = "oaid-1";
    s.error = "java.lang.IllegalStateException: no provider";
    s.delay = delay;
    return java::RegisterOaidLibrary(s);
  }
};

TEST_F(OaidTest, EachAnswerIsKeptAndWakesTheWaitingCallbacksOnTheLibraryThread) {
  using O = java::OaidSettings::Outcome;
  struct Case {
    O outcome;
    const char* kept;
    LogLevel level;
    const char* line;
  };
  for (auto c :
       {Case{O::Id, "oaid-1", LogLevel::Info, "[OAIDozv] OAID: oaid-1"},
        Case{O::Empty, "", LogLevel::Info, "[OAIDozv] OAID: "}, Case{O::Null, "", LogLevel::Info, "[OAIDozv] OAID: "},
        Case{O::Error, "", LogLevel::Warning,
             "[OAIDozv] OAIDGetError: java.lang.IllegalStateException: no provider"}}) {
    OAIDozv::ResetForTests();
    auto lib = Library(c.outcome);
    Calls calls;
    LogCapture cap;
    OAIDozv::Init(calls.Make("a"));
    EXPECT_EQ(OAIDozv::GetOaid(), std::nullopt);
    EXPECT_TRUE(calls.Names().empty());
    Step();
    EXPECT_EQ(OAIDozv::GetOaid(), std::optional<std::string>(c.kept)) << c.line;
    EXPECT_EQ(cap.Entries(), (std::vector<std::pair<LogLevel, std::string>>{{c.level, c.line}}));
    EXPECT_EQ(calls.Names(), std::vector<std::string>{"a"});
    EXPECT_EQ(calls.onMain, std::vector<bool>{false});
    EXPECT_EQ(lib->requests(), 1);
  }
}

TEST_F(OaidTest, OneRequestForEveryWaiterAndAtOnceAfterTheAnswer) {
  auto lib = Library(java::OaidSettings::Outcome::Id, 0.5);
  Calls calls;
  OAIDozv::Init(calls.Make("1"));
  OAIDozv::Init(nullptr);  // queued and skipped
  OAIDozv::Init(calls.Make("2"));
  auto same = calls.Make("3");
  OAIDozv::Init(same);
  OAIDozv::Init(same);
  Step(4);  // 0.4 s of the player's clock
  EXPECT_TRUE(calls.Names().empty());
  Step(2);
  EXPECT_EQ(calls.Names(), (std::vector<std::string>{"1", "2", "3", "3"}));
  OAIDozv::Init(calls.Make("late"));
  EXPECT_EQ(calls.Names().back(), "late");
  EXPECT_TRUE(calls.onMain.back());
  EXPECT_EQ(lib->requests(), 1);
}

TEST_F(OaidTest, MissingCallbackStillSendsTheRequest) {
  auto lib = Library(java::OaidSettings::Outcome::Id);
  OAIDozv::Init(nullptr);
  EXPECT_EQ(lib->requests(), 1);
  Step();
  EXPECT_EQ(OAIDozv::GetOaid(), "oaid-1");
}

TEST_F(OaidTest, SilentLibraryLeavesCallbacksWaiting) {
  auto lib = Library(java::OaidSettings::Outcome::Silent);
  Calls calls;
  OAIDozv::Init(calls.Make("a"));
  Step(20);
  EXPECT_TRUE(calls.Names().empty());
  EXPECT_EQ(OAIDozv::GetOaid(), std::nullopt);
}

TEST_F(OaidTest, AnAnswerInsideTheCallRunsTheCallbacksBeforeInitReturns) {
  auto cls = std::make_shared<java::JavaClassImpl>();
  cls->Static("getOAID", [](const java::Args& args) -> java::Value {
    args[1].AsProxy()->Invoke("onOAIDGetComplete", {java::Value("inline")});
    return {};
  });
  java::JavaRegistry::Register(java::kOaidDeviceIdClass, cls);
  Calls calls;
  OAIDozv::Init(calls.Make("a"));
  EXPECT_EQ(calls.Names(), std::vector<std::string>{"a"});
  EXPECT_EQ(OAIDozv::GetOaid(), "inline");
}

TEST_F(OaidTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
  Library(java::OaidSettings::Outcome::Id);
  Calls calls;
  OAIDozv::Init(calls.Make("before"));
  OAIDozv::Init([] { throw std::runtime_error("boom"); });
  OAIDozv::Init(calls.Make("after"));
  LogCapture cap;
  Step();
  EXPECT_EQ(calls.Names(), (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(cap.Texts(LogLevel::Exception), std::vector<std::string>{"[OAIDozv] callback failed: boom"});
}

TEST_F(OaidTest, JavaFailureReachesTheCallerAndTheRequestStaysOut) {
  Calls calls;
  EXPECT_THROW(OAIDozv::Init(calls.Make("a")), java::JavaException);  // no OAID library
  auto lib = Library(java::OaidSettings::Outcome::Id);
  OAIDozv::Init(calls.Make("b"));  // only queues
  Step();
  EXPECT_EQ(lib->requests(), 0);
  EXPECT_TRUE(calls.Names().empty());
}

TEST_F(OaidTest, ScriptCallbacksRunOnTheMainThread) {
  Library(java::OaidSettings::Outcome::Id);
  App::Loom::Current();
  Run(R"(
    O = Korvane.SDK.OAIDozv
    before = O.GetOaid()
    got = {}
    O.Init(function() got[#got + 1] = "first:" .. tostring(O.GetOaid()) end)
    O.Init(function() got[#got + 1] = "second" end)
  )");
  EXPECT_TRUE(Eval<bool>("before == nil"));
  Step();  // the library answers, the callbacks queue for the main thread and run in the same frame's drain
  EXPECT_EQ(Eval<std::string>("table.concat(got, ' ')"), "first:oaid-1 second");
  Run("O.Init(function() got[#got + 1] = 'now' end) n = #got");
  EXPECT_EQ(Eval<int>("n"), 3);
}

}  // namespace
