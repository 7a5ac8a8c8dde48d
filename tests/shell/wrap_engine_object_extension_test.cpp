// The engine-null test and the export lists seen from Lua, with the engine's
// script face installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/player.h"
#include "platform/face/wrap_engine.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "shell/script_export_lists.h"
#include "shell/wrap_game.h"
#include "shell/wrap_shell_basics.h"
#include "tests/common/lua_script.h"

namespace {

// Builds a Lua state with the engine's and the shell's classes for each test. The three wrap calls
// fill the registry, and Install then puts the classes into env_, so a wrap call added later
// belongs before Install.
class EngineNullFromLua : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::face::WrapEngine(registry_);
    App::WrapShellBasics(registry_);
    App::WrapOstrelEngineObjectExtention(registry_);
    // Comparing with an empty list prints the problems themselves on failure, and ASSERT stops
    // before Install.
    ASSERT_EQ(registry_.Problems(), std::vector<std::string>{});
    registry_.Install(env_);
  }
  void TearDown() override { player_.DestroyScene(); }

  platform::engine::Player player_;
  platform::lua::Registry registry_;
  platform::lua::Env env_;
};

TEST_F(EngineNullFromLua, LiveDestroyedAndMissingObjects) {
  // DestroyImmediate takes effect at once and covers the object's transform too. later is a
  // global, since locals end with this chunk and the next one must still reach the object.
  lua_script::Run(env_, R"(
    local X = App.OstrelEngineObjectExtention
    local go = OstrelEngine.GameObject("kept")
    local t = go.transform
    assert(go:IsNull() == false and t:IsNull() == false)
    assert(X.IsNull(go) == false and X.IsNull(nil) == true)
    OstrelEngine.Object.DestroyImmediate(go)
    -- The script still holds both references.
    assert(go:IsNull() == true and t:IsNull() == true and X.IsNull(go) == true)
    later = OstrelEngine.GameObject("later")
    OstrelEngine.Object.Destroy(later)
    assert(later:IsNull() == false)  -- deferred to the end of the frame
  )");
  // Ends the frame, which carries out the pending Destroy.
  player_.Step();
  lua_script::Run(env_, "assert(later:IsNull() == true)");
  // Values that are no engine objects are refused by name.
  for (const char* v : {"42", "{}", "'text'", "App.FileWalker()", "OstrelEngine.Vector3(1, 2, 3)"})
    EXPECT_NE(lua_script::ErrorOf(env_, std::string("App.OstrelEngineObjectExtention.IsNull(") + v + ")")
                  .find("bad argument #1 to 'App.OstrelEngineObjectExtention.IsNull'"),
              std::string::npos)
        << v;
}

TEST_F(EngineNullFromLua, ExportListsReadAndReplaced) {
  // A copy taken before the script runs, so the last check can show that replacing the tween list
  // leaves this one alone. Lua counts from 1, so index 8 is the last of the 8 entries.
  const auto skeleton = App::ScriptExportLists::skeleton_export_list;
  lua_script::Run(env_, R"(
    local L = App.ScriptExportLists
    assert(#L.tween_export_list == 26 and #L.skeleton_export_list == 8)
    assert(L.tween_export_list[3] == "Tween.Ease" and L.skeleton_export_list[8] == "Skeleton.TrackEntry")
    L.tween_export_list = {"Mine.Only"}
    assert(#L.tween_export_list == 1 and L.tween_export_list[1] == "Mine.Only")
    assert(#L.skeleton_export_list == 8)
    assert(OstrelEngine.GameObject("still works"):IsNull() == false)
  )");
  // The assignment in Lua must replace the native list itself, not a copy held by the script.
  EXPECT_EQ(App::ScriptExportLists::tween_export_list, std::vector<std::string>{"Mine.Only"});
  EXPECT_EQ(App::ScriptExportLists::skeleton_export_list, skeleton);
}

}  // namespace
