/*
 * Checks the manifest that names bundles and what they depend on, from JSON text to dependency
 * queries. One test loads it out of a real bundle; the others pass text directly to Make or Parse.
 * The queries must put dependencies first, survive cycles and long chains, and malformed text must
 * give no manifest at all.
 */
#include <gtest/gtest.h>

#include "platform/engine/asset_manifest.h"
#include "platform/engine/bundle.h"
#include "tests/platform_engine/bundle_fixture.h"

using namespace platform::engine;
using namespace bundle_fixture;
using Names = std::vector<std::string>;

namespace {

// Writes the bundles as text and parses that again, so the graph tests also exercise the format.
// Refused text gives null, which the callers assert on.
std::shared_ptr<AssetBundleManifest> ManifestOf(const std::vector<AssetBundleManifest::Bundle>& bundles) {
  return std::dynamic_pointer_cast<AssetBundleManifest>(
      AssetBundleManifest::Make({"AssetBundleManifest.manifest", AssetBundleManifest::Write(bundles)}));
}

TEST(Manifest, LoadsFromItsBundleUnderItsName) {
  TempDir dir;
  std::string path = dir.File("ab.ab");
  std::string json = R"([{"name":"assets/ui.ab","dependencies":["assets/common.ab"]},
                         {"name":"assets/common.ab","dependencies":[]}])";
  WriteZip(path, {{"AssetBundleManifest.manifest", json}});
  auto b = AssetBundle::LoadFromFile(path);
  ASSERT_TRUE(b);
  // The .manifest entry is found by name but is not a TextAsset, so only the lookup by its own
  // type succeeds.
  EXPECT_FALSE(b->LoadAsset<TextAsset>("AssetBundleManifest"));
  auto m = b->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name(), "AssetBundleManifest");
  // Kept when the bundle goes without its assets.
  b->Unload(false);
  EXPECT_FALSE(IsNull(m));
  EXPECT_EQ(m->GetAllAssetBundles(), (Names{"assets/ui.ab", "assets/common.ab"}));
  EXPECT_EQ(m->GetAllDependencies("assets/ui.ab"), Names{"assets/common.ab"});
}

TEST(Manifest, AllDependenciesListEachBundleAfterItsOwn) {
  // a -> b, c; b -> d; c -> d, e; e -> b.
  auto m = ManifestOf({{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d", "e"}}, {"d", {}}, {"e", {"b"}}});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetDirectDependencies("a"), (Names{"b", "c"}));
  // b comes first and needs d, giving d, b. Then c needs d, already listed, and e, whose b is
  // listed too, giving e, c.
  EXPECT_EQ(m->GetAllDependencies("a"), (Names{"d", "b", "e", "c"}));
  EXPECT_EQ(m->GetAllDependencies("c"), (Names{"d", "b", "e"}));
  EXPECT_EQ(m->GetAllDependencies("d"), Names{});
  EXPECT_EQ(m->GetAllDependencies("unknown"), Names{});
  // An unknown name answers like a bundle without dependencies: an empty list.
  EXPECT_EQ(m->GetDirectDependencies("unknown"), Names{});
}

TEST(Manifest, CycleEndsAndNeverListsTheBundleItself) {
  auto m = ManifestOf({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a", "x"}}, {"self", {"self", "a"}}});
  ASSERT_TRUE(m);
  // From a the walk goes to b, then c. There a is the start and is left out, so x is listed first,
  // then c and b on the way back.
  EXPECT_EQ(m->GetAllDependencies("a"), (Names{"x", "c", "b"}));
  EXPECT_EQ(m->GetAllDependencies("b"), (Names{"a", "x", "c"}));
  // A bundle that names itself loses that entry even among its direct dependencies.
  EXPECT_EQ(m->GetDirectDependencies("self"), Names{"a"});
  EXPECT_EQ(m->GetAllDependencies("self"), (Names{"x", "c", "b", "a"}));
}

TEST(Manifest, LongChainNeedsNoDeepRecursion) {
  std::vector<AssetBundleManifest::Bundle> chain;
  for (int i = 0; i < 100000; ++i) chain.push_back({"b" + std::to_string(i), {"b" + std::to_string(i + 1)}});
  auto m = ManifestOf(chain);
  ASSERT_TRUE(m);
  auto all = m->GetAllDependencies("b0");
  // b0 reaches b1 to b100000. The last is named only as a dependency and has no entry of its own,
  // yet it is listed.
  ASSERT_EQ(all.size(), 100000u);
  EXPECT_EQ(all.front(), "b100000");
  EXPECT_EQ(all.back(), "b1");
}

TEST(Manifest, MalformedTextGivesNoAsset) {
  // Each text breaks one rule: no JSON, no list, an entry that is no object, a missing or empty
  // name, dependencies of the wrong type, a repeated name, or an unclosed list.
  for (const char* bad : {"", "{}", "[1]", R"([{"dependencies":[]}])", R"([{"name":""}])",
                          R"([{"name":"a","dependencies":"b"}])", R"([{"name":"a","dependencies":[1]}])",
                          R"([{"name":"a"},{"name":"a"}])", "[{\"name\":\"a\"}"})
    EXPECT_FALSE(AssetBundleManifest::Make({"AssetBundleManifest.manifest", bad})) << bad;
  // Dependencies may be left out, and duplicates collapse.
  auto m = std::dynamic_pointer_cast<AssetBundleManifest>(
      AssetBundleManifest::Make({"m.manifest", R"([{"name":"a"},{"name":"b","dependencies":["a","a"]}])"}));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetDirectDependencies("b"), Names{"a"});
}

// A manifest can come from a hot-update folder: deep nesting must be refused,
// not overflow the stack.
TEST(Manifest, DeepNestingIsRefused) {
  std::string deep(300000, '[');
  EXPECT_FALSE(AssetBundleManifest::Parse(deep).has_value());
  // An ordinary manifest still parses, so the refusal above is not a Parse that refuses
  // everything.
  EXPECT_TRUE(AssetBundleManifest::Parse(R"([{"name":"assets/a.ab","dependencies":[]}])").has_value());
}

}  // namespace
