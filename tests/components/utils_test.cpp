// App.Utils through the scripts' view, on small scene fixtures.
#include "components/utils.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/application.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/render.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/raycaster.h"
#include "platform/ui/rect_transform.h"
#include "tests/common/ui_rects.h"
#include "tests/components/scene_fixture.h"

namespace {

namespace engine = platform::engine;
using components_test::SceneTest;
using UtilsTest = SceneTest;

TEST_F(UtilsTest, PlaySoundUsesTheActiveSoundObjectsSource) {
  Run(R"(
    sound = GO("sound")
    src = sound:AddComponent(E.AudioSource)
    U.PlaySound("sound/hit.wav")
    U.PlaySound("sound/missing.wav")
    sound:SetActive(false)
    U.PlaySound("sound/hit.wav")
    sound:SetActive(true)
    bare = GO("sound")  -- found first? only the first active one counts
  )");
  auto src = engine::GameObject::Find("sound")->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(src);
  // Of the three calls only the first plays: the second names a clip that cannot be found, and the
  // third runs while the sound object is inactive.
  ASSERT_EQ(src->plays().size(), 1u);
  // A one-shot play carries its own clip, which is why the clip is read from the recorded play and
  // not from the source.
  EXPECT_TRUE(src->plays()[0].oneShot);
  EXPECT_EQ(src->plays()[0].clip->name(), "hit");
}

TEST_F(UtilsTest, PlayEffectMakesOneEffectPerTargetAndReplaysIt) {
  Run(R"(
    target = GO("target")
    target.transform.localPosition = V3(5, 0, 0)
    U.PlayEffect("fx/fire.prefab", target.transform)
    U.PlayEffect("fx/smoke.prefab", target.transform)  -- plays fire again
    fx = target.transform:Find("effect")
    ps = fx.gameObject:GetComponent(E.ParticleSystem)
  )");
  // The effect is kept as a child named "effect", and that name is how the second call finds it
  // again. The smoke prefab is therefore not added beside the fire.
  EXPECT_EQ(Eval<int>("target.transform.childCount"), 1);
  // The effect sits at the target's origin: local (0, 0, 0), which is (5, 0, 0) in the world
  // because the target stands there.
  EXPECT_TRUE(Eval<bool>("ps.isPlaying and fx.localPosition == V3(0, 0, 0) and fx.position == V3(5, 0, 0)"));
  auto ps = engine::Object::FindObjectsOfType<engine::ParticleSystem>();
  ASSERT_EQ(ps.size(), 1u);
  // One play from the call that made the effect and one from the call that found it.
  EXPECT_EQ(ps[0]->playCount(), 2);

  // An "effect" child without a particle system: nothing is played or made.
  Run(R"(
    other = GO("other")
    child("effect", other)
    U.PlayEffect("fx/fire.prefab", other.transform)
    U.PlayEffect("fx/missing.prefab", GO("t3").transform)
  )");
  // The count is still the one from the first target, so neither the child without a particle
  // system nor the missing prefab led to a new system.
  EXPECT_EQ(engine::Object::FindObjectsOfType<engine::ParticleSystem>().size(), 1u);
  // Any child named "effect" takes the place, even one that cannot play, so no second child is
  // made beside it.
  EXPECT_EQ(Eval<int>("other.transform.childCount"), 1);
}

TEST_F(UtilsTest, PlayEffectErrorsLeaveNothingBehind) {
  EXPECT_NE(Error("U.PlayEffect('fx/fire.prefab', nil)").find("PlayEffect target"), std::string::npos);
  std::string e = Error("t = GO('t'); U.PlayEffect('fx/nops.prefab', t.transform)");
  EXPECT_NE(e.find("has no ParticleSystem"), std::string::npos) << e;
  // An instance bears the prefab's name with "(Clone)" added. The copy has to exist before its
  // components can be looked at, so the failing call must also remove it.
  EXPECT_FALSE(engine::GameObject::Find("nops(Clone)"));
  EXPECT_TRUE(engine::Object::FindObjectsOfType<engine::AudioSource>().empty());
}

TEST_F(UtilsTest, AttachObjectUsesTheFirstActivePointAndTheSourcesOwnHeight) {
  Run(R"(
    dst = GO("dst")
    hidden = child("hand", child("off", dst)); hidden.transform.parent.gameObject:SetActive(false)
    hand = child("hand", child("arm", dst))
    child("hand", dst)  -- later in hierarchy order than the arm's
    src = GO("sword")
    src.transform.localRotation = E.Quaternion.Euler(0, 90, 0)
    grip = child("hand", child("hilt", src))
    grip.transform.localPosition = V3(1, 0.3, 0)
    U.AttachObject("hand", src, dst)
  )");
  // Three objects named "hand" compete. The one under "off" is inactive through its parent, and
  // the one under "arm" comes before the direct child because the search goes down into a branch
  // before it moves to the next sibling.
  EXPECT_TRUE(Eval<bool>("src.transform.parent == hand.transform"));
  // Only the height of the source's own point counts: the grip at (1, 0.3, 0) gives the offset (0,
  // -0.3, 0), and its x of 1 is dropped. The two points end up level with each other.
  EXPECT_TRUE(Eval<bool>("src.transform.localPosition == V3(0, -0.3, 0)"));
  // The 90 degree turn that the source had before is reset, so it takes its direction from the
  // hand alone.
  EXPECT_TRUE(Eval<bool>("src.transform.localRotation == E.Quaternion.identity"));

  // Only an inactive point: nothing. A point inside src: refused as is.
  Run(R"(
    d2 = GO("d2"); p = child("pt", d2); p:SetActive(false)
    s2 = GO("s2"); U.AttachObject("pt", s2, d2)
    inner = child("pt", src)
    U.AttachObject("pt", src, src)
    U.AttachObject("", src, dst); U.AttachObject("hand", nil, dst)
  )");
  // The source with no active point to go to stays a root, and the one already in the hand keeps
  // its parent through all the refused calls.
  EXPECT_TRUE(Eval<bool>("s2.transform.parent == nil and src.transform.parent == hand.transform"));
}

TEST_F(UtilsTest, DestroyChildrenAndChildSearch) {
  Run(R"(
    root = GO("root")
    a = child("a", root); deep = child("x", child("y", a))
    x = child("x", root)
    b = child("b", root); b:SetActive(false); child("z", b)
    found = U.findChilden(root.transform, "x")
    path = U.findChilden(root.transform, "y/x")
    inactive = U.findChilden(root.transform, "z")
    none = U.findChilden(root.transform, "nothing")
  )");
  // The direct child x wins over the deeper one, although a, which holds the deeper one, comes
  // first. A path is tried from each level, so "y/x" matches below a. Inactive objects are found
  // too, and a name without a match gives nil.
  EXPECT_TRUE(Eval<bool>("found == x.transform and path == deep.transform and inactive ~= nil and none == nil"));
  EXPECT_NE(Error("U.findChilden(nil, 'x')"), "");

  Run("U.DestroyChildren(root)");
  // All three direct children, the inactive b included, are still attached: destruction is only
  // marked by the call.
  EXPECT_EQ(Eval<int>("root.transform.childCount"), 3);  // at the end of the frame
  player.Step();
  EXPECT_EQ(Eval<int>("root.transform.childCount"), 0);
  // The grandchild deep goes together with its parent a. The script still holds both handles,
  // which now print as null.
  EXPECT_TRUE(Eval<bool>("tostring(deep) == 'null' and tostring(x) == 'null'"));
  // An inactive root is refused with an error instead of being emptied.
  EXPECT_NE(Error("root:SetActive(false); U.DestroyChildren(root)").find("inactive"), std::string::npos);
  EXPECT_NE(Error("U.DestroyChildren(nil)"), "");
}

TEST_F(UtilsTest, RoadFlagIsAColouredCubeUnderItsParent) {
  Run(R"(
    parent = GO("road"); parent.transform.localPosition = V3(10, 0, 0)
    U.CreateRoadFlag(V3(1, 2, 3), parent.transform, 2, E.Color(0, 1, 0, 1))
    cube = parent.transform:GetChild(0)
    r = cube.gameObject:GetComponent(E.MeshRenderer)
    U.CreateRoadFlag(V3(1, 2, 3), nil, 1, E.Color(1, 0, 0, 1))
  )");
  // The position is taken in the parent's space: with the road at (10, 0, 0) the cube keeps (1, 2,
  // 3) as its local position. The single size of 2 is applied to all three axes.
  EXPECT_TRUE(
      Eval<bool>("cube.name == 'Cube' and cube.localPosition == V3(1, 2, 3) and cube.localScale == V3(2, 2, 2)"));
  // The colour goes to the renderer's own copy of the default material, as the "(Instance)" in the
  // name shows, so other objects with the default material keep theirs.
  EXPECT_TRUE(
      Eval<bool>("r.material.color == E.Color(0, 1, 0, 1) and r.sharedMaterial.name == 'Default-Material (Instance)'"));
  EXPECT_TRUE(Eval<bool>("GO.Find('Cube') ~= nil"));
}

TEST_F(UtilsTest, IsClickUIFollowsThePlatformsPointer) {
  namespace ui = platform::ui;
  ui::Canvas::SetScreenSize({800, 600});
  Configure(engine::RuntimePlatform::LinuxPlayer);
  // Desktop, no button: false even without any event system.
  engine::Input::SetMousePosition({50, 50});
  EXPECT_FALSE(Eval<bool>("U.IsClickUI()"));
  engine::Input::SetMouseButton(0, true);
  // With the button down the pointer has to be tested against the UI, and now the lack of an event
  // system is an error.
  EXPECT_NE(Error("U.IsClickUI()").find("EventSystem.current"), std::string::npos);

  auto canvas = engine::GameObject::CreateWith<ui::RectTransform>("canvas");
  canvas->AddComponent<ui::Canvas>();
  canvas->AddComponent<ui::GraphicRaycaster>();
  ui_rects::MakeImage("button", canvas, 0, 0, 100, 100);
  engine::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
  // The pointer at (50, 50) lies inside the 100 x 100 image. No frame has been stepped, so the
  // answer comes from a raycast made during the call.
  EXPECT_TRUE(Eval<bool>("U.IsClickUI()"));
  engine::Input::SetMousePosition({500, 500});
  // The button is still held, so this false comes from the position alone.
  EXPECT_FALSE(Eval<bool>("U.IsClickUI()"));

  // Android reads touch 0 and ignores the mouse.
  Configure(engine::RuntimePlatform::Android);
  engine::Input::SetMousePosition({50, 50});
  // The mouse is back over the image with its button held, yet without a touch the answer is
  // false.
  EXPECT_FALSE(Eval<bool>("U.IsClickUI()"));
  engine::Input::SetTouches({{0, {40, 40}, {}, engine::TouchPhase::Began}});
  EXPECT_TRUE(Eval<bool>("U.IsClickUI()"));
  // Input is shared by the whole process, so the held button and the touch would otherwise carry
  // over into the next test.
  engine::Input::Reset();
}

TEST_F(UtilsTest, NetStateNeedsAnInterfaceAndReachability) {
  using R = engine::NetworkReachability;
  // Both conditions are needed: in the last row the local network counts as reachable, but with
  // the interface down the answer is still "no".
  const struct {
    bool up;
    R reach;
    const char* expected;
  } cases[] = {
      {true, R::ReachableViaLocalAreaNetwork, "wifi"},
      {true, R::ReachableViaCarrierDataNetwork, "4g"},
      {true, R::NotReachable, "no"},
      {false, R::ReachableViaLocalAreaNetwork, "no"},
  };
  for (auto& c : cases) {
    engine::AppSettings s;
    s.networkAvailable = c.up;
    s.reachability = c.reach;
    engine::Application::Configure(s);
    EXPECT_EQ(Eval<std::string>("U.GetNetState()"), c.expected);
  }
}

TEST_F(UtilsTest, BrightMaterialAndMeshMaterialLists) {
  Run(R"(
    m = U.CreateBrightMaterial("hero")
    m2 = U.CreateBrightMaterial("hero")
    nomain = U.CreateBrightMaterial("nobody")
  )");
  // Two calls with the same name give two materials, so changing one model's material leaves the
  // other's alone.
  EXPECT_TRUE(Eval<bool>("m ~= m2 and m.shader.name == 'Legacy Shaders/Lightmapped/Diffuse'"));
  EXPECT_TRUE(Eval<bool>(
      "m.color == E.Color(1, 1, 1, 1) and m:GetTexture('_MainTex') == RM.GetTexture('models/Texture/hero.png')"));
  EXPECT_TRUE(Eval<bool>("m:GetTexture('_LightMap') == RM.GetTexture('material/white.png')"));
  // A name without a texture still gives a usable material, with the main texture property present
  // but empty.
  EXPECT_TRUE(Eval<bool>("nomain:HasProperty('_MainTex') and nomain.mainTexture == nil"));

  // This has to come after the materials above are made, because from here on the shader can no
  // longer be found.
  engine::Shader::Find(App::Utils::kBrightShader)->MarkDestroyed();
  EXPECT_NE(Error("U.CreateBrightMaterial('hero')").find("shader 'Legacy Shaders/Lightmapped/Diffuse' not found"),
            std::string::npos);

  Run(R"(
    smr = GO("body"):AddComponent(E.SkinnedMeshRenderer)
    base = E.Material(E.Shader.Find("Standard"))
    smr.sharedMaterial = base
    U.DecMeshRenderMaterial(smr)          -- one material: nothing trimmed
    untouched = #smr.sharedMaterials == 1
    U.AddMeshRenderMaterial(smr, m)
    U.AddMeshRenderMaterial(smr, m2)
    three = smr.sharedMaterials
    U.DecMeshRenderMaterial(smr)
  )");
  // Reading the list hands out own instances, so m was copied by the second add.
  EXPECT_TRUE(Eval<bool>("untouched and #three == 3 and three[1] ~= base and three[3] == m2"));
  // The list was base, then base and m, then all three. The second add read the list and so
  // replaced m by a copy, which keeps the texture, while m2 was appended last and is still itself.
  EXPECT_TRUE(Eval<bool>("three[2] ~= m and three[2]:GetTexture('_MainTex') == m:GetTexture('_MainTex')"));
  // Trimming removes everything after the first material, both added ones at once, and does not
  // copy the first one again.
  EXPECT_TRUE(Eval<bool>("#smr.sharedMaterials == 1 and smr.sharedMaterials[1] == three[1]"));
  EXPECT_NE(Error("U.DecMeshRenderMaterial(nil)"), "");
  EXPECT_NE(Error("U.AddMeshRenderMaterial(nil, m)"), "");
}

TEST_F(UtilsTest, HitListsAndQuit) {
  Run(R"(
    h1 = E.RaycastHit(); h1.distance = 1
    h2 = E.RaycastHit(); h2.distance = 2
    list = U.RaycastHitArray2List({h1, h2})
    empty = U.RaycastHitArray2List({})
    u = App.Utils()
  )");
  // The list keeps the order of the array, and an empty array gives an empty list, while nil is an
  // error.
  EXPECT_TRUE(Eval<bool>("#list == 2 and list[1].distance == 1 and list[2].distance == 2 and #empty == 0"));
  EXPECT_NE(Error("U.RaycastHitArray2List(nil)"), "");
  EXPECT_FALSE(engine::Application::quitRequested());
  Run("U.ApplicationQuit()");
  EXPECT_TRUE(engine::Application::quitRequested());
  // The request is global to the process and would still be set for later tests.
  engine::Application::ClearQuitRequest();
}

}  // namespace
