#include "platform/lua/delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/lua/registry.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using namespace platform;
using namespace platform::lua;
using lua::testing::Eval;

using Handler = Delegate<void(const std::string&)>;

struct Sink {};
std::vector<std::string>* g_seen = nullptr;

// An environment whose global `make(tag)` returns a handler recording
// "tag:argument", and whose `Sink.Take(f)` hands a function to C++.
struct Script {
  Env env;
  Handler taken;
  explicit Script(const std::string& name) {
    Registry r;
    r.cls<Sink>("Sink")
        .staticMethod("Take", [this](Handler h) { taken = std::move(h); })
        .staticMethod("Note", [](const std::string& s) { g_seen->push_back(s); })
        .staticMethod("Dispose", [this] { env.Dispose(); });
    r.Install(env);
    env.DoString("name = '" + name + "'");
  }
  Handler Make(const std::string& body) {
    env.DoString("Sink.Take(function(x) " + body + " end)");
    return taken;
  }
};

// Lua handlers of one environment run through one shared frame; the list
// still behaves as calling each in turn would.
TEST(DelegateChains, RunInOrderAcrossEnvironmentsAndCppHandlers) {
  engine::Log::SetStderr(false);
  std::vector<std::string> seen;
  g_seen = &seen;
  Script a("a"), b("b");
  std::vector<Handler> list = {
      a.Make("Sink.Note('a1:' .. x)"),
      a.Make("Sink.Note('a2:' .. x)"),
      Handler([&](const std::string& x) { seen.push_back("c:" + x); }),
      b.Make("Sink.Note('b1:' .. x)"),
      a.Make("Sink.Note('a3:' .. x)"),
  };
  InvokeEach(list, std::string("go"));
  EXPECT_EQ(seen, (std::vector<std::string>{"a1:go", "a2:go", "c:go", "b1:go", "a3:go"}));
  EXPECT_EQ(lua_gettop(a.env.L()), 0);
  EXPECT_EQ(lua_gettop(b.env.L()), 0);

  // An error stops the rest, and reaches the caller with a clean stack.
  seen.clear();
  list = {a.Make("Sink.Note('before')"), a.Make("error('stop ' .. x)"), a.Make("Sink.Note('after')")};
  try {
    InvokeEach(list, std::string("now"));
    ADD_FAILURE() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("stop now"), std::string::npos) << e.what();
    EXPECT_NE(e.stack_trace().find("stack traceback:"), std::string::npos);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"before"}));
  EXPECT_EQ(lua_gettop(a.env.L()), 0);

  // A handler that disposes its environment: the rest of that environment's
  // handlers are skipped with the usual warning, the others still run.
  seen.clear();
  list = {a.Make("Sink.Note('first')"), a.Make("Sink.Dispose()"), a.Make("Sink.Note('late')"),
          b.Make("Sink.Note('other')")};
  engine::LogCapture cap;
  InvokeEach(list, std::string(""));
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "other"}));
  EXPECT_EQ(cap.Count("Lua function called after the script environment was disposed"), 1u);
  EXPECT_TRUE(a.env.IsDisposed());
  list.clear();
  g_seen = nullptr;
}

}  // namespace
