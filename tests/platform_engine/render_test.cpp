// Materials, shaders, renderers' own instances and primitives.
#include "platform/engine/render.h"

#include <gtest/gtest.h>

#include "tests/platform_engine/engine_fixture.h"

namespace {

using namespace platform::engine;
using RenderTest = engine_test::EngineTest;

TEST_F(RenderTest, ShadersAreFoundByExactNameAmongBuiltinsAndLiveAssets) {
  auto lit = Shader::Find("Legacy Shaders/Lightmapped/Diffuse");
  ASSERT_TRUE(lit);
  // Asking again for a built-in shader gives the same object, not a new one.
  EXPECT_EQ(Shader::Find("Legacy Shaders/Lightmapped/Diffuse"), lit);
  EXPECT_FALSE(Shader::Find("legacy shaders/lightmapped/diffuse"));
  EXPECT_FALSE(Shader::Find("Custom/Glow"));
  auto glow = Shader::Make({"Assets/ResDev/glow.shader", R"({"name": "Custom/Glow"})"});
  ASSERT_TRUE(glow);
  // Making the asset is enough for its name to be found; there is no separate step to register it.
  EXPECT_EQ(Shader::Find("Custom/Glow"), glow);
  // The test still holds the shader, so it is the destroyed mark that hides it from Find, not the
  // loss of the last reference.
  glow->MarkDestroyed();
  EXPECT_FALSE(Shader::Find("Custom/Glow"));
}

TEST_F(RenderTest, MaterialAssetsReadTheirPropertiesAndResolveTheShader) {
  auto obj =
      Material::Make({"Assets/ResDev/m.mat",
                      R"({"shader": "Unlit/Color", "colors": {"_Color": [1, 0, 0]}, "floats": {"_Cutoff": 0.5}})"});
  auto m = std::dynamic_pointer_cast<Material>(obj);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name(), "m");
  EXPECT_EQ(m->shader(), Shader::Find("Unlit/Color"));
  // The asset lists three numbers, and the missing alpha is read as 1.
  EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(m->GetFloat("_Cutoff"), 0.5f);
  EXPECT_FALSE(m->HasProperty("_MainTex"));

  std::string error;
  // Two numbers are too few: a colour needs three or four. Parse returns nothing and puts the
  // reason in error.
  EXPECT_FALSE(Material::Parse(R"({"colors": {"_Color": [1, 0]}})", error));
  EXPECT_EQ(error, "colour \"_Color\" must be [r, g, b] or [r, g, b, a]");
  EXPECT_FALSE(Material::Parse(R"({"shader": 3})", error));
  EXPECT_EQ(error, "\"shader\" must be a text");
}

TEST_F(RenderTest, OwnInstancesAreMadeOnceAndLeaveTheSharedMaterialAlone) {
  auto shared = Material::Create(Shader::Find("Standard"));
  shared->set_name("Skin");
  auto a = GameObject::Create("a")->AddComponent<SkinnedMeshRenderer>();
  auto b = GameObject::Create("b")->AddComponent<SkinnedMeshRenderer>();
  // Both slots hold the same shared material, so the test can tell copying per slot from copying
  // per material.
  a->set_sharedMaterials({shared, shared});
  b->set_sharedMaterial(shared);

  // The first call makes a copy and puts it in the renderer's first slot, so later calls return
  // that same copy. Changing its colour touches neither the shared material nor the other
  // renderer.
  auto own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name(), "Skin (Instance)");
  EXPECT_EQ(a->material(), own);
  own->set_color(Color::red());
  EXPECT_EQ(shared->color(), Color::white());
  EXPECT_EQ(b->sharedMaterial(), shared);

  auto list = a->materials();  // the second slot gets its own copy too
  ASSERT_EQ(list.size(), 2u);
  // The first slot already has its own copy and keeps it; only the second is copied here. Reading
  // the list again makes nothing new.
  EXPECT_EQ(list[0], own);
  EXPECT_NE(list[1], shared);
  EXPECT_EQ(a->materials(), list);
}

TEST_F(RenderTest, CubePrimitiveHasARendererWithTheDefaultMaterial) {
  auto cube = CreatePrimitive(PrimitiveType::Cube);
  EXPECT_EQ(cube->name(), "Cube");
  auto r = cube->GetComponent<MeshRenderer>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sharedMaterial()->shader(), Shader::Find("Standard"));
  // Separate cubes share one default material object. The check uses sharedMaterial because
  // material() would give the renderer a copy of its own.
  EXPECT_EQ(CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>()->sharedMaterial(), r->sharedMaterial());
}

}  // namespace
