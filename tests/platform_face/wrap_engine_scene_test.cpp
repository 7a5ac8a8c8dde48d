// The script faces of sounds, particles, materials, clips, prefabs, input,
// the shared random generator and hit records.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/prefab.h"
#include "platform/face/wrap_engine.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using namespace platform;
using namespace platform::lua;
using namespace platform::face;
using lua::testing::ErrorOf;
using lua::testing::Eval;

// Runs Lua snippets against the wrapped engine, with a C++ player behind them. Members are
// destroyed in reverse order, so env, and with it the Lua references to engine objects, goes
// before player.
class WrapEngineScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    Registry r;
    WrapEngine(r);
    r.Install(env);
    // The scripts in the tests rely on these two global shorthands.
    env.DoString("E = OstrelEngine; GO = E.GameObject");
  }
  void TearDown() override {
    player.DestroyScene();
    // Input is static state that outlives the player; without the reset, touches and buttons set
    // in one test would show up in the next.
    engine::Input::Reset();
  }
  engine::Player player{engine::PlayerSettings{.fps = 10}};
  Env env;
};

TEST_F(WrapEngineScene, MaterialsRenderersAndPrimitives) {
  env.DoString(R"(
    cube = GO.CreatePrimitive(E.PrimitiveType.Cube)
    r = cube:GetComponent(E.MeshRenderer)
    shared = r.sharedMaterial
    r.material.color = E.Color(1, 0, 0, 1)
    m = E.Material(E.Shader.Find("Unlit/Texture"))
    m:SetFloat("_Cutoff", 0.25)
  )");
  // Reading r.material gives the renderer a material of its own, so the red goes to that one and
  // differs from the shared material saved before.
  EXPECT_TRUE(Eval<bool>(env, "r.material ~= shared and r.material.color == E.Color(1, 0, 0, 1)"));
  // The saved material is still white, and sharedMaterial now returns the renderer's own material
  // too.
  EXPECT_TRUE(Eval<bool>(env, "shared.color == E.Color(1, 1, 1, 1) and r.sharedMaterial == r.material"));
  // 0.25 is exact in binary, so it survives the trip through a float and can be compared with ==.
  EXPECT_TRUE(Eval<bool>(env, "m.shader.name == 'Unlit/Texture' and m:GetFloat('_Cutoff') == 0.25"));
  EXPECT_TRUE(Eval<bool>(env, "E.Shader.Find('nope') == nil and #r.materials == 1"));
}

TEST_F(WrapEngineScene, LegacyClipsPlayAndCarryEvents) {
  env.DoString(R"(
    go = GO("m")
    anim = go:AddComponent(E.Animation)
    ev = E.AnimationEvent()
    ev.functionName, ev.stringParameter, ev.time = "Hit", "x", 0.5
  )");
  // Clips come from assets; one made in C++ is handed over.
  auto clip = engine::AnimationClip::Create("Run", 1);
  auto anim = engine::GameObject::Find("m")->GetComponent<engine::Animation>();
  // The key "run" differs from the clip's own name "Run", so the checks below can tell lookup by
  // key from the name property.
  anim->AddClip(clip, "run");
  env.DoString(R"(
    c = anim:GetClip("run")
    c:AddEvent(ev)
    anim.wrapMode = E.WrapMode.Loop
    ok = anim:Play("run")
  )");
  EXPECT_TRUE(Eval<bool>(env, "ok and anim:IsPlaying('run') and c.length == 1 and c.name == 'Run'"));
  // The event list arrives in Lua as a sequence counted from 1.
  EXPECT_TRUE(Eval<bool>(env, "#c.events == 1 and c.events[1].functionName == 'Hit'"));
  // The event added from Lua is visible on the C++ clip, so GetClip hands out the clip itself and
  // not a copy.
  EXPECT_EQ(clip->events().size(), 1u);
  // An unknown clip gives false, not a Lua error.
  EXPECT_FALSE(Eval<bool>(env, "anim:Play('missing')"));
}

TEST_F(WrapEngineScene, PrefabsInstantiateFromScripts) {
  auto prefab = engine::PrefabAsset::Make(
      {"Assets/ResDev/fx/a.prefab",
       R"({"name": "Fx", "components": [{"type": "ParticleSystem", "playOnAwake": false}, {"type": "AudioSource"}]})"});
  ASSERT_TRUE(prefab);
  // fx is deliberately a global: the call below discards the return value, and the later snippets
  // find the instance by this name.
  env.DoString("function spawn(p) fx = E.Object.Instantiate(p); return fx end");
  Eval<Function>(env, "spawn").Call<void>(prefab);
  EXPECT_EQ(Eval<std::string>(env, "fx.name"), "Fx(Clone)");
  env.DoString(R"(
    ps = fx:GetComponent(E.ParticleSystem)
    ps:Play()
    src = fx:GetComponent(E.AudioSource)
  )");
  // playOnAwake is false in the prefab, so the particle system plays only because of the Play
  // call; the audio source was given no clip and stays silent.
  EXPECT_TRUE(Eval<bool>(env, "ps.isPlaying and not src.isPlaying"));
}

TEST_F(WrapEngineScene, InputRandomAndHits) {
  // The finger id 3 differs from the index 0, so mixing up the two would show.
  engine::Input::SetTouches({{3, {10, 20}, {}, engine::TouchPhase::Moved}});
  engine::Input::SetMouseButton(0, true);
  engine::Input::SetMousePosition({5, 6});
  EXPECT_TRUE(Eval<bool>(env, "E.Input.touchCount == 1 and E.Input.GetTouch(0).fingerId == 3"));
  EXPECT_TRUE(Eval<bool>(env, "E.Input.GetTouch(0).phase == E.TouchPhase.Moved"));
  // The mouse position is set with two values and read as a Vector3 with z at 0.
  EXPECT_TRUE(Eval<bool>(env, "E.Input.GetMouseButton(0) and E.Input.mousePosition == E.Vector3(5, 6, 0)"));
  // Indices keep the engine's count from 0, so with one touch index 1 is already past the end and
  // raises an error.
  EXPECT_NE(ErrorOf(env, "E.Input.GetTouch(1)").find("Index out of bounds"), std::string::npos);

  env.DoString(R"(
    E.Random.InitState(7); a = {E.Random.Range(0, 3), E.Random.Range(0, 3), E.Random.Range(0, 3)}
    E.Random.InitState(7); b = {E.Random.Range(0, 3), E.Random.Range(0, 3), E.Random.Range(0, 3)}
    f = E.Random.Range(1.5, 2.5)
  )");
  // Seeding with 7 again must replay the same three draws.
  EXPECT_TRUE(Eval<bool>(env, "a[1] == b[1] and a[2] == b[2] and a[3] == b[3]"));
  // Integer arguments give integers with the upper bound left out, here 0 to 2; float arguments
  // give a float that may equal either bound.
  EXPECT_TRUE(Eval<bool>(env, "math.type(a[1]) == 'integer' and a[1] >= 0 and a[1] < 3 and f >= 1.5 and f <= 2.5"));

  env.DoString("h = E.RaycastHit(); h.distance = 2");
  // A hit record made by a script has no object behind it, so its transform reads as nil.
  EXPECT_TRUE(Eval<bool>(env, "h.distance == 2 and h.transform == nil"));
}

}  // namespace
