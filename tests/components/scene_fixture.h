/*
 * Builds a fresh test world for each test: an asset map and matching bundles are laid down first,
 * then the bindings are installed in a script environment and a short Lua prelude defines the
 * shorthands. Tests then drive that environment with script text through the fixture's helpers,
 * while the player supplies the scene and the frames. The prelude reads the bound tables once, so
 * it has to come after the install.
 */
#pragma once
// A game folder whose resource bundles hold sounds, effect templates,
// textures and controllers, a player and a script environment with the
// engine's, the UI's and the components' faces. Scripts see `E`
// (OstrelEngine), `GO`, `U` (App.Utils) and `log`/`rec`/`joined()` for
// recording calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components/wrap_components.h"
#include "platform/engine/player.h"
#include "platform/engine/render.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "shell/wrap_game.h"
#include "tests/components/script_face.h"
#include "tests/platform_lua/lua_test_util.h"
#include "tests/shell_res/res_fixture.h"

namespace components_test {

inline const char* kFire = R"({"name": "fire", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})";
inline const char* kSmoke = R"({"name": "smoke", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})";
// Has a component but no particle system, for the case of an effect prefab with nothing to play.
inline const char* kNoParticles = R"({"name": "nops", "components": [{"type": "AudioSource"}]})";
// One clip that ends and one that loops; at the fixture's 10 frames per second, Run's 0.25 s is
// passed in the third 0.1 s frame.
inline const char* kHeroController = R"({"clips": [{"name": "Run", "length": 0.25, "wrapMode": "Once"},
                                                 {"name": "Idle", "length": 1, "wrapMode": "Loop"}]})";
inline const char* kOtherController = R"({"clips": [{"name": "Fly", "length": 0.5}]})";

class SceneTest : public res_fixture::ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    // Keys here lack the Assets/ResDev/ prefix that the bundle entries below carry; an asset added
    // to one list needs its counterpart in the other.
    InitWith(R"({"sound/hit.wav":"assets/sound.ab","sound/a.wav":"assets/sound.ab","sound/b.wav":"assets/sound.ab",)"
             R"("fx/fire.prefab":"assets/fx.ab","fx/smoke.prefab":"assets/fx.ab","fx/nops.prefab":"assets/fx.ab",)"
             R"("models/Texture/hero.png":"assets/tex.ab","material/white.png":"assets/tex.ab",)"
             R"("tex/skin.png":"assets/tex.ab",)"
             R"("models/hero.controller":"assets/models.ab","models/other.controller":"assets/models.ab"})");
    Bundle(streaming_, "assets/sound.ab",
           {{"Assets/ResDev/sound/hit.wav", "RIFF"},
            {"Assets/ResDev/sound/a.wav", "RIFF"},
            {"Assets/ResDev/sound/b.wav", "RIFF"}});
    Bundle(streaming_, "assets/fx.ab",
           {{"Assets/ResDev/fx/fire.prefab", kFire},
            {"Assets/ResDev/fx/smoke.prefab", kSmoke},
            {"Assets/ResDev/fx/nops.prefab", kNoParticles}});
    Bundle(streaming_, "assets/tex.ab",
           {{"Assets/ResDev/models/Texture/hero.png", bundle_fixture::TinyPng()},
            {"Assets/ResDev/material/white.png", bundle_fixture::TinyPng()},
            {"Assets/ResDev/tex/skin.png", bundle_fixture::TinyPng()}});
    Bundle(streaming_, "assets/models.ab",
           {{"Assets/ResDev/models/hero.controller", kHeroController},
            {"Assets/ResDev/models/other.controller", kOtherController}});

    platform::lua::Registry r;
    WrapScriptFace(r);
    App::WrapShell(r);
    App::WrapComponents(r);
    r.Install(env);
    // rec(tag) returns a callback that drops its argument and appends the tag, so calling rec("a")
    // and then rec("b") callbacks makes joined() return "a b".
    env.DoString(R"(
      E, U, RM = OstrelEngine, App.Utils, App.ResourceManager
      GO, V3 = E.GameObject, E.Vector3
      log = {}
      function rec(tag) return function(x) log[#log + 1] = tag end end
      function joined() return table.concat(log, " ") end
      function child(name, parent)
        local go = GO(name)
        if parent then go.transform:SetParent(parent.transform, false) end
        return go
      end
    )");
  }
  void TearDown() override {
    // The scene goes first, while the script environment and the base fixture's resources still
    // exist for whatever its objects call on destruction.
    player.DestroyScene();
    // Shaders are reset through a static call, as that state is not held by this fixture and would
    // carry over into the next test.
    platform::engine::Shader::RestoreBuiltins();
    ResTest::TearDown();
  }

  void Run(const std::string& code) { lua_script::Run(env, code); }
  std::string Error(const std::string& code) { return lua_script::ErrorOf(env, code); }
  template <class T>
  T Eval(const std::string& expr) {
    return platform::lua::testing::Eval<T>(env, expr);
  }

  // Declared before env, so it is destroyed after it.
  platform::engine::Player player{platform::engine::PlayerSettings{.fps = 10}};
  platform::lua::Env env;
};

}  // namespace components_test
