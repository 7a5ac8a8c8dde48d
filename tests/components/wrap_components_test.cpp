#include "components/wrap_components.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "shell/wrap_game.h"
#include "tests/components/script_face.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

// The game installs the component bindings after the engine's, the UI's and
// the shell's own faces: the names must not collide and every base must
// exist.
TEST(WrapComponents, InstallsOverTheEngineAndShellFaces) {
  platform::engine::Log::SetStderr(false);
  platform::lua::Registry r;
  components_test::WrapScriptFace(r);
  App::WrapShell(r);
  App::WrapComponents(r);
  EXPECT_EQ(r.Problems(), std::vector<std::string>{});
  platform::lua::Env env;
  r.Install(env);
  EXPECT_TRUE(platform::lua::testing::Eval<bool>(
      env, "App.LuaCallbackBehaviour ~= nil and App.EventTriggerListener ~= nil and App.BlankNode ~= nil"));
  // A component added by a script is a Behaviour to the engine's face.
  env.DoString(R"(
    local go = OstrelEngine.GameObject("x")
    local cb = go:AddComponent(App.LuaCallbackBehaviour)
    local l = App.EventTriggerListener.GetListener(go)
    sameObject = rawequal(cb.gameObject, go) and rawequal(l.gameObject, go)
    enabled = l.enabled
    OstrelEngine.Object.DestroyImmediate(go)
  )");
  EXPECT_TRUE(platform::lua::testing::Eval<bool>(env, "sameObject and enabled"));
}

}  // namespace
