/*
 * Checks the callback component as scripts use it: named callback chains, timers, the kinds of
 * arguments passed through, errors, and the release of script functions. The fixture puts one
 * component on one object and gives the scripts a recorder that writes "tag:argument" into a
 * shared log. Timers move only when the player steps, 0.1 s a frame, so the expected log follows
 * from the number of steps. The last test depends on Lua's garbage collector to show what the
 * component still holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components/lua_callback_behaviour.h"
#include "components/wrap_components.h"
#include "platform/engine/destroy.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "tests/components/script_face.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using App::LuaCallbackBehaviour;
using platform::lua::Env;
using platform::lua::ScriptError;
using platform::lua::testing::ErrorOf;
using platform::lua::testing::Eval;
namespace engine = platform::engine;

class ScriptCallbacks : public ::testing::Test {
 protected:
  ScriptCallbacks() : player(engine::PlayerSettings{.fps = 10}) {
    engine::Log::SetStderr(false);
    components_test::InstallComponentFaces(env);
    // Each call of rec makes a new function, even for the same tag, so a test must keep the
    // function to remove it later. The table weak does not keep its values alive: after a full
    // collection, alive() counts just those that something else still holds.
    env.DoString(R"(
      go = OstrelEngine.GameObject("model")
      cb = go:AddComponent(App.LuaCallbackBehaviour)
      log = {}
      function rec(tag) return function(x) log[#log + 1] = tag .. ":" .. tostring(x) end end
      function joined() return table.concat(log, " ") end
      weak = setmetatable({}, {__mode = "v"})
      function alive() collectgarbage(); collectgarbage(); local n = 0; for _ in pairs(weak) do n = n + 1 end; return n end
    )");
  }
  // The scene is destroyed here, while env still exists, because its components hold functions of
  // that Lua state.
  ~ScriptCallbacks() override { player.DestroyScene(); }

  // The fixture makes a single component, so the first in the list is the one the scripts call cb.
  std::shared_ptr<LuaCallbackBehaviour> Component() {
    auto list = engine::Object::FindObjectsOfType<LuaCallbackBehaviour>();
    return list.empty() ? nullptr : list.front();
  }

  engine::Player player;
  Env env;
};

TEST_F(ScriptCallbacks, ChainsFromScriptsWithRemovalBySameFunction) {
  env.DoString(R"(
    local f, g = rec("f"), rec("g")
    cb:AddLuaCallback("e", f)
    cb:AddLuaCallback("e", g)
    cb:AddLuaCallback("e", f)
    cb:RemoveLuaCallback("e", f)
    cb:DispatchLuaCallback("e", 7)
    cb:RemoveLuaCallback("e", rec("g"))  -- another function: nothing removed
    cb:DispatchLuaCallback("e")
  )");
  // The chain is f, g, f and the removal takes the last f, leaving f, g. Taking the first would
  // have given g before f. A dispatch without an argument passes nil.
  EXPECT_EQ(Eval<std::string>(env, "joined()"), "f:7 g:7 f:nil g:nil");
}

TEST_F(ScriptCallbacks, ArgumentsKeepTheirKindAndIdentity) {
  env.DoString(R"(
    got = {}
    cb:AddLuaCallback("v", function(x) got[#got + 1] = x end)
    t = {}
    for _, v in ipairs({true, 3, 2.5, "s", t, cb}) do cb:DispatchLuaCallback("v", v) end
  )");
  // Lua keeps integers and floats apart, so 3 must not come back as 3.0 after its way through C++.
  EXPECT_TRUE(Eval<bool>(env, "got[1] == true and math.type(got[2]) == 'integer' and got[2] == 3"));
  EXPECT_TRUE(Eval<bool>(env, "math.type(got[3]) == 'float' and got[3] == 2.5 and got[4] == 's'"));
  // Tables and components arrive as the same object, not as a copy or a new wrapper.
  EXPECT_TRUE(Eval<bool>(env, "rawequal(got[5], t) and rawequal(got[6], cb)"));
  // An engine object handed in from C++ arrives as the script's own handle.
  Component()->DispatchLuaCallback("v", App::ScriptArg(engine::GameObject::Find("model")));
  EXPECT_TRUE(Eval<bool>(env, "rawequal(got[7], go)"));
}

TEST_F(ScriptCallbacks, NilEventNamesAreScriptErrors) {
  for (const char* call : {"cb:AddLuaCallback(nil, rec('x'))", "cb:RemoveLuaCallback(nil, rec('x'))",
                           "cb:ClearLuaCallback(nil)", "cb:DispatchLuaCallback(nil, 1)"}) {
    std::string err = ErrorOf(env, call);
    // The event name counts as argument 1: the component before the colon is not counted.
    EXPECT_NE(err.find("bad argument #1"), std::string::npos) << call << " -> " << err;
    EXPECT_NE(err.find("string expected, got nil"), std::string::npos) << call << " -> " << err;
  }
}

TEST_F(ScriptCallbacks, ErrorInACallbackStopsTheDispatchAndReachesTheCaller) {
  env.DoString(R"(
    cb:AddLuaCallback("e", rec("a"))
    cb:AddLuaCallback("e", function() error("callback broke") end)
    cb:AddLuaCallback("e", rec("never"))
    ok, msg = pcall(cb.DispatchLuaCallback, cb, "e", 1)
  )");
  EXPECT_FALSE(Eval<bool>(env, "ok"));
  EXPECT_NE(Eval<std::string>(env, "msg").find("callback broke"), std::string::npos);
  // The callback before the failing one has run and its effect stays, while the one after it is
  // skipped.
  EXPECT_EQ(Eval<std::string>(env, "joined()"), "a:1");
  // A C++ caller gets the ScriptError.
  try {
    // The failing callback is still in the chain after the first error, so a second dispatch fails
    // in the same way.
    Component()->DispatchLuaCallback("e");
    ADD_FAILURE() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("callback broke"), std::string::npos);
  }
}

TEST_F(ScriptCallbacks, ScriptTimersGetNil) {
  env.DoString(R"(
    cb:SetTimerOnce(0.25, rec("once"))
    cb:SetTimerCount(0.1, 2, rec("n"), rec("done"))
    cb:SetTimerCount(5, 0, rec("never"), rec("now"))
  )");
  // A count of 0 calls the finishing callback inside SetTimerCount itself, before any frame, and
  // never the repeating one.
  EXPECT_EQ(Eval<std::string>(env, "joined()"), "now:nil");
  player.Step(4);
  // The repeating timer fires at 0.1 and 0.2, and done follows the second call in the same frame.
  // The one-shot of 0.25 s has to wait for the third frame, at 0.3.
  EXPECT_EQ(Eval<std::string>(env, "joined()"), "now:nil n:nil n:nil done:nil once:nil");
}

TEST_F(ScriptCallbacks, DestroyingReleasesEveryScriptFunction) {
  env.DoString(R"(
    local fs = {}
    for i = 1, 6 do fs[i] = rec("f" .. i); weak[i] = fs[i] end
    cb:AddLuaCallback("a", fs[1])
    cb:AddLuaCallback("b", fs[1])
    cb:SetTimerLoop(0.1, fs[2])
    cb:SetTimerOnce(60, fs[3])
    cb:SetTimerCount(0.1, 100, fs[4], fs[5])
    local arg = {}
    weak.arg = arg
    cb:AddLuaCallback("keep", fs[6])
    cb:DispatchLuaCallback("keep", arg)
  )");
  player.Step(2);
  // The table weak was given seven values, six functions and the argument. The first function is
  // held under two event names but counts once.
  EXPECT_EQ(Eval<int>(env, "alive()"), 6) << "the dispatch argument is not kept";
  env.DoString("OstrelEngine.Object.DestroyImmediate(cb)");
  // Chains, running timers and waiting timers all let go at once, without a frame in between.
  EXPECT_EQ(Eval<int>(env, "alive()"), 0);
  std::string before = Eval<std::string>(env, "joined()");
  // Five frames are half a second, long enough for the 0.1 s timers to have added entries if they
  // were still running.
  player.Step(5);
  EXPECT_EQ(Eval<std::string>(env, "joined()"), before);
}

}  // namespace
