#include "shell/resource_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/player.h"
#include "platform/engine/sprite_atlas.h"
#include "tests/shell_res/res_fixture.h"

using namespace platform::engine;
using App::ResourceError;
using App::ResourceManager;
using res_fixture::ResTest;

namespace {

using ResourceManagerTest = ResTest;

const char* kMap = R"({"json/a.json":"assets/json.ab","img/icon.png":"assets/img.ab"})";

TEST_F(ResourceManagerTest, SearchFoldersComeFirstNewestFirstThenThePackagedFolder) {
  const std::string older = root_ + "/older";
  Bundle(streaming_, "assets/json.ab", {{"Assets/ResDev/json/a.json", "packaged"}});
  Bundle(older, "assets/json.ab", {{"Assets/ResDev/json/a.json", "older"}});
  Bundle(overlay_, "assets/json.ab", {{"Assets/ResDev/json/a.json", "overlay"}});
  InitWith(kMap);

  auto text = [] {
    auto t = ResourceManager::GetTextAsset("json/a.json");
    return t ? t->text() : std::string("<none>");
  };
  EXPECT_EQ(text(), "packaged");

  ResourceManager::Clear();
  ResourceManager::AddSearchPath(older);
  ResourceManager::AddSearchPath(overlay_);
  ResourceManager::AddSearchPath(older);  // already listed: order unchanged
  EXPECT_EQ(ResourceManager::SearchPaths(), (std::vector<std::string>{overlay_, older}));
  // The overlay folder ends with '/', the other does not: both join to the
  // bundle name under an "assets" folder.
  EXPECT_EQ(text(), "overlay");

  ResourceManager::Clear();
  ResourceManager::AddSearchPath(overlay_);
  ResourceManager::AddSearchPath(older);
  EXPECT_EQ(text(), "older");
}

TEST_F(ResourceManagerTest, ABundleThatFailsInAFolderIsWarnedAboutAndTheSearchGoesOn) {
  InitWith(kMap);
  Bundle(streaming_, "assets/json.ab", {{"Assets/ResDev/json/a.json", "packaged"}});
  std::filesystem::create_directories(overlay_ + "assets");
  bundle_fixture::WriteFile(overlay_ + "assets/json.ab", "not a zip file at all, just text");
  ResourceManager::AddSearchPath(root_ + "/empty");  // no file there: passed over silently
  ResourceManager::AddSearchPath(overlay_);

  LogCapture log;
  auto t = ResourceManager::GetTextAsset("json/a.json");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text(), "packaged");
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"LoadAB " + overlay_ + "assets/json.ab failed"});
}

TEST_F(ResourceManagerTest, ABundleFoundNowhereIsNotCachedAndIsSearchedAgain) {
  InitWith(kMap);
  std::filesystem::create_directories(overlay_ + "assets");
  bundle_fixture::WriteFile(overlay_ + "assets/json.ab", "damaged");
  ResourceManager::AddSearchPath(overlay_);

  LogCapture log;
  EXPECT_FALSE(ResourceManager::GetTextAsset("json/a.json"));
  EXPECT_FALSE(ResourceManager::IsCached("assets/json.ab"));
  EXPECT_FALSE(ResourceManager::GetTextAsset("json/a.json"));
  EXPECT_EQ(log.Count("LoadAB " + overlay_ + "assets/json.ab failed"), 2u);

  Bundle(streaming_, "assets/json.ab", {{"Assets/ResDev/json/a.json", "late"}});
  auto t = ResourceManager::GetTextAsset("json/a.json");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text(), "late");
}

TEST_F(ResourceManagerTest, InitLoadsManifestAndMapAndKeepsTheirEmptiedEntries) {
  InitWith(kMap, {{"assets/json.ab", {"assets/img.ab"}}, {"assets/img.ab", {}}});
  ASSERT_TRUE(ResourceManager::manifest());
  EXPECT_EQ(ResourceManager::manifest()->GetAllDependencies("assets/json.ab"),
            std::vector<std::string>{"assets/img.ab"});
  EXPECT_EQ(ResourceManager::BundleOf("img/icon.png"), "assets/img.ab");
  EXPECT_TRUE(ResourceManager::IsCached("assets/ab.ab"));
  EXPECT_TRUE(ResourceManager::IsCached("assets/res2ab.ab"));

  // Lookups through the two unloaded entries give none.
  Manifest(streaming_, {});
  Map(streaming_, R"({"a.json":"assets/ab.ab","b.json":"assets/res2ab.ab"})");
  ResourceManager::Init();  // a second Init reads both bundles again
  EXPECT_EQ(ResourceManager::BundleOf("a.json"), "assets/ab.ab");
  EXPECT_FALSE(ResourceManager::BundleOf("img/icon.png"));
  EXPECT_FALSE(ResourceManager::Get("a.json", App::AssetType::Any()));
  EXPECT_FALSE(ResourceManager::Get("b.json", App::AssetType::Any()));
}

TEST_F(ResourceManagerTest, ManifestBundleWithoutTheManifestGivesNoManifest) {
  Bundle(streaming_, "assets/ab.ab", {{"other.txt", "x"}});
  Map(streaming_, kMap);
  ResourceManager::Init();
  EXPECT_FALSE(ResourceManager::manifest());
  EXPECT_EQ(ResourceManager::BundleOf("json/a.json"), "assets/json.ab");
}

TEST_F(ResourceManagerTest, InitFailuresRaiseAndKeepTheMap) {
  InitWith(kMap);
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const std::string s = streaming_;
  const std::vector<Case> cases = {
      {"no manifest bundle", [&] { Map(s, R"({"x":"assets/x.ab"})"); }},
      {"damaged manifest bundle",
       [&] {
         bundle_fixture::WriteFile(s + "/assets/ab.ab", "PK\x03\x04 damaged");
         Map(s, R"({"x":"assets/x.ab"})");
       }},
      {"no map bundle", [&] { Manifest(s, {}); }},
      {"no map asset",
       [&] {
         Manifest(s, {});
         Bundle(s, "assets/res2ab.ab", {{"Assets/ResDev/other.json", "{}"}});
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(s + "/assets");
    ResourceManager::Clear();
    c.prepare();
    LogCapture log;
    EXPECT_THROW(ResourceManager::Init(), ResourceError) << c.name;
    EXPECT_EQ(ResourceManager::BundleOf("json/a.json"), "assets/json.ab") << c.name;
    EXPECT_FALSE(ResourceManager::BundleOf("x")) << c.name;
    // The caller logs the error; the resource manager writes nothing itself,
    // only the warning for a file that is there but does not load.
    for (const auto& t : log.Texts())
      EXPECT_TRUE(t.rfind("LoadAB ", 0) == 0) << c.name << ": " << t;
  }
}

// The map is whatever pairs the flat dialect cuts out; no text stops Init.
TEST_F(ResourceManagerTest, AnyMapTextGivesTheDialectsPairs) {
  struct Case {
    const char* name;
    std::string map;
    std::vector<std::pair<std::string, std::string>> pairs;
  };
  const std::vector<Case> cases = {
      {"blanks", " {\n  \"x\" : \"assets/x.ab\" ,\n  \"y\":\"assets/y.ab\"\n}\n",
       {{"x", "assets/x.ab"}, {"y", "assets/y.ab"}}},
      {"trailing comma", R"({"x":"assets/x.ab",})", {{"x", "assets/x.ab"}}},
      {"byte-order mark", "\xEF\xBB\xBF{\"x\":\"assets/x.ab\"}", {{"x", "assets/x.ab"}}},
      {"empty object", "{}", {}},
      {"empty text", "", {}},
      {"braces only", "{{}}", {}},
      {"number value", R"({"x":5})", {{"x", "5"}}},
      {"comma in value", R"({"x":"assets/x.ab,b"})", {{"x", "assets/x.ab"}}},
      {"unquoted key", R"({x:"assets/x.ab"})", {{"x", "assets/x.ab"}}},
      {"list", R"(["x","assets/x.ab"])", {}},
  };
  for (const auto& c : cases) {
    InitWith(kMap);
    ASSERT_NO_THROW(InitWith(c.map)) << c.name;
    EXPECT_FALSE(ResourceManager::BundleOf("json/a.json")) << c.name;  // the new map replaced the old
    for (const auto& [key, bundle] : c.pairs) EXPECT_EQ(ResourceManager::BundleOf(key), bundle) << c.name;
    if (c.pairs.empty()) {
      EXPECT_FALSE(ResourceManager::BundleOf("x")) << c.name;
    }
  }
  // A map behind a byte-order mark serves its resources.
  Bundle(streaming_, "assets/json.ab", {{"Assets/ResDev/json/a.json", "{\"a\":1}"}});
  InitWith("\xEF\xBB\xBF{\"json/a.json\":\"assets/json.ab\",}");
  auto text = ResourceManager::GetTextAsset("json/a.json");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "{\"a\":1}");
}

TEST_F(ResourceManagerTest, InsideTheEditorInitDoesNothing) {
  InitWith(kMap);
  Configure(RuntimePlatform::LinuxEditor);
  EXPECT_FALSE(ResourceManager::UseAB());
  std::filesystem::remove_all(streaming_ + "/assets");
  ResourceManager::Init();  // no bundles needed
  EXPECT_EQ(ResourceManager::BundleOf("json/a.json"), "assets/json.ab");
}

TEST_F(ResourceManagerTest, TypedGettersGiveTheirKindAndNoneForOthers) {
  InitWith(R"({"t.json":"assets/r.ab","i.png":"assets/r.ab","a.spriteatlas":"assets/r.ab",)"
           R"("s.shader":"assets/r.ab","m.mat":"assets/r.ab","f.ttf":"assets/r.ab","p.prefab":"assets/r.ab",)"
           R"("c.wav":"assets/r.ab","n.anim":"assets/r.ab","k.skel":"assets/r.ab","gone.json":"assets/r.ab"})");
  Bundle(streaming_, "assets/r.ab",
         {{"Assets/ResDev/t.json", "{}"},
          {"Assets/ResDev/i.png", bundle_fixture::TinyPng()},
          {"Assets/ResDev/a.spriteatlas", "atlas"},
          {"Assets/ResDev/s.shader", R"({"name": "Custom/S"})"},
          {"Assets/ResDev/m.mat", "{}"},
          {"Assets/ResDev/f.ttf", "font"},
          {"Assets/ResDev/p.prefab", "{}"},
          {"Assets/ResDev/c.wav", "RIFF"},
          {"Assets/ResDev/n.anim", "{}"},
          {"Assets/ResDev/k.skel", "skeleton"}});
  AssetKinds::Register(".skel", [](AssetSource s) -> std::shared_ptr<Object> {
    return MakeObject<Asset>("SkeletonDataAsset", std::move(s.path), std::move(s.bytes));
  });

  using G = std::function<std::shared_ptr<Object>(std::string_view)>;
  const std::vector<std::pair<G, const char*>> getters = {
      {ResourceManager::GetTextAsset, "t.json"},        {ResourceManager::GetTexture, "i.png"},
      {ResourceManager::GetSprite, "i.png"},            {ResourceManager::GetSpriteAtlas, "a.spriteatlas"},
      {ResourceManager::GetShader, "s.shader"},         {ResourceManager::GetMaterial, "m.mat"},
      {ResourceManager::GetFont, "f.ttf"},              {ResourceManager::GetPrefab, "p.prefab"},
      {ResourceManager::GetAudio, "c.wav"},             {ResourceManager::GetAnimationClip, "n.anim"},
      {ResourceManager::GetSkeletonDataAsset, "k.skel"},
  };
  for (size_t g = 0; g < getters.size(); ++g) {
    for (size_t r = 0; r < getters.size(); ++r) {
      const bool same = std::string(getters[g].second) == getters[r].second;
      EXPECT_EQ(getters[g].first(getters[r].second) != nullptr, same) << g << " with " << getters[r].second;
    }
    // Not in the map; in the map but not in the bundle.
    EXPECT_FALSE(getters[g].first("nowhere.json"));
    EXPECT_FALSE(getters[g].first("gone.json"));
  }

  auto sprite = ResourceManager::GetSprite("i.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture(), ResourceManager::GetTexture("i.png"));
  EXPECT_EQ(sprite->rect(), (Sprite::Rect{0, 0, 2, 1}));
  EXPECT_EQ(ResourceManager::GetSprite("i.png"), sprite);
  EXPECT_EQ(ResourceManager::Get<TextAsset>("t.json"), ResourceManager::GetTextAsset("t.json"));
  EXPECT_EQ(ResourceManager::Get("t.json", App::AssetType::Any()), ResourceManager::GetTextAsset("t.json"));
  EXPECT_FALSE(ResourceManager::Get("t.json", App::AssetType::Of<Texture2D>()));

  // ResDir is read at every lookup.
  ResourceManager::set_ResDir("Assets/Other/");
  EXPECT_FALSE(ResourceManager::GetTextAsset("t.json"));
  ResourceManager::set_ResDir("Assets/ResDev/");
  EXPECT_TRUE(ResourceManager::GetTextAsset("t.json"));
}

TEST_F(ResourceManagerTest, DependenciesLoadFirstAndFailuresDoNotStopTheBundle) {
  InitWith(R"({"t.json":"assets/top.ab"})",
           {{"assets/top.ab", {"assets/mid.ab", "assets/missing.ab"}}, {"assets/mid.ab", {"assets/low.ab"}},
            {"assets/low.ab", {}}});
  Bundle(streaming_, "assets/top.ab", {{"Assets/ResDev/t.json", "top"}});
  Bundle(streaming_, "assets/mid.ab", {{"x.txt", ""}});
  Bundle(streaming_, "assets/low.ab", {{"x.txt", ""}});
  ASSERT_TRUE(ResourceManager::GetTextAsset("t.json"));
  EXPECT_TRUE(ResourceManager::IsCached("assets/mid.ab"));
  EXPECT_TRUE(ResourceManager::IsCached("assets/low.ab"));
  EXPECT_FALSE(ResourceManager::IsCached("assets/missing.ab"));
}

TEST_F(ResourceManagerTest, ADependencyCycleEnds) {
  InitWith(R"({"a.json":"assets/a.ab"})", {{"assets/a.ab", {"assets/b.ab"}},
                                           {"assets/b.ab", {"assets/c.ab"}},
                                           {"assets/c.ab", {"assets/a.ab", "assets/b.ab"}}});
  // Nothing on disk but a: each failing bundle is searched for again.
  Bundle(streaming_, "assets/a.ab", {{"Assets/ResDev/a.json", "a"}});
  EXPECT_TRUE(ResourceManager::GetTextAsset("a.json"));
  EXPECT_FALSE(ResourceManager::IsCached("assets/b.ab"));

  Bundle(streaming_, "assets/b.ab", {{"x.txt", ""}});
  Bundle(streaming_, "assets/c.ab", {{"x.txt", ""}});
  ResourceManager::Clear();
  InitWith(R"({"a.json":"assets/a.ab"})", {{"assets/a.ab", {"assets/b.ab"}},
                                           {"assets/b.ab", {"assets/c.ab"}},
                                           {"assets/c.ab", {"assets/a.ab"}}});
  EXPECT_TRUE(ResourceManager::GetTextAsset("a.json"));
  EXPECT_TRUE(ResourceManager::IsCached("assets/b.ab"));
  EXPECT_TRUE(ResourceManager::IsCached("assets/c.ab"));
}

TEST_F(ResourceManagerTest, AFailingDependencyIsTriedOncePerRequest) {
  // A chain top -> d0 -> d1 -> ... -> d11, every dependency a damaged file in
  // the overlay: each one is warned about once per lookup, not once for every
  // bundle above it in the chain (which grows as 2^depth).
  constexpr int kDepth = 12;
  std::vector<AssetBundleManifest::Bundle> bundles{{"assets/top.ab", {"assets/d0.ab"}},
                                                   {"assets/other.ab", {"assets/d0.ab"}}};
  std::filesystem::create_directories(overlay_ + "assets");
  for (int i = 0; i < kDepth; ++i) {
    const std::string name = "assets/d" + std::to_string(i) + ".ab";
    bundles.push_back({name, i + 1 < kDepth ? std::vector<std::string>{"assets/d" + std::to_string(i + 1) + ".ab"}
                                            : std::vector<std::string>{}});
    bundle_fixture::WriteFile(overlay_ + name, "damaged");
  }
  InitWith(R"({"t.json":"assets/top.ab","u.json":"assets/other.ab"})", bundles);
  Bundle(streaming_, "assets/top.ab", {{"Assets/ResDev/t.json", "top"}});
  Bundle(streaming_, "assets/other.ab", {{"Assets/ResDev/u.json", "other"}});
  ResourceManager::AddSearchPath(overlay_);

  LogCapture log;
  EXPECT_TRUE(ResourceManager::GetTextAsset("t.json"));
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), size_t(kDepth));
  for (int i = 0; i < kDepth; ++i)
    EXPECT_EQ(log.Count("LoadAB " + overlay_ + "assets/d" + std::to_string(i) + ".ab failed"), 1u) << i;

  // The failures are not remembered: the next bundle that needs them tries
  // them again.
  log.Clear();
  EXPECT_TRUE(ResourceManager::GetTextAsset("u.json"));
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), size_t(kDepth));
}

TEST_F(ResourceManagerTest, ALongDependencyChainIsWalkedOnce) {
  // top -> d0 -> ... -> d9999, none of them on disk but top: the manifest is
  // walked once for the request, not once more for every bundle of the chain.
  constexpr int kLength = 10000;
  std::vector<AssetBundleManifest::Bundle> bundles{{"assets/top.ab", {"assets/d0.ab"}}};
  for (int i = 0; i < kLength; ++i)
    bundles.push_back({"assets/d" + std::to_string(i) + ".ab",
                       i + 1 < kLength ? std::vector<std::string>{"assets/d" + std::to_string(i + 1) + ".ab"}
                                       : std::vector<std::string>{}});
  InitWith(R"({"t.json":"assets/top.ab"})", bundles);
  Bundle(streaming_, "assets/top.ab", {{"Assets/ResDev/t.json", "top"}});
  ASSERT_TRUE(ResourceManager::manifest());
  EXPECT_TRUE(ResourceManager::GetTextAsset("t.json"));
  EXPECT_EQ(ResourceManager::manifest()->dependencyVisits(), size_t(kLength));
}

TEST_F(ResourceManagerTest, WithoutAManifestABundleLoadsWithoutDependencies) {
  InitWith(R"({"t.json":"assets/top.ab"})", {{"assets/top.ab", {"assets/dep.ab"}}});
  Bundle(streaming_, "assets/top.ab", {{"Assets/ResDev/t.json", "top"}});
  Bundle(streaming_, "assets/dep.ab", {{"x.txt", ""}});
  ResourceManager::Clear();  // drops the manifest, keeps the map
  ASSERT_FALSE(ResourceManager::manifest());
  EXPECT_TRUE(ResourceManager::GetTextAsset("t.json"));
  EXPECT_FALSE(ResourceManager::IsCached("assets/dep.ab"));
}

TEST_F(ResourceManagerTest, BundleNamesFromTheMapStayInsideTheirFolders) {
  // A file beside the packaged folder that a crafted map entry would reach.
  Bundle(root_, "outside.ab", {{"Assets/ResDev/x.json", "outside"}});
  InitWith(R"({"x.json":"../outside.ab","y.json":")" + root_ + R"(/outside.ab","z.json":"assets//x.ab"})");
  LogCapture log;
  EXPECT_FALSE(ResourceManager::GetTextAsset("x.json"));
  EXPECT_FALSE(ResourceManager::GetTextAsset("y.json"));
  EXPECT_FALSE(ResourceManager::GetTextAsset("z.json"));
  EXPECT_EQ(log.Count("not a relative bundle path"), 3u);
}

TEST_F(ResourceManagerTest, ClearUnloadsEverythingButTheMapAndLogsEachTime) {
  InitWith(kMap);
  Bundle(streaming_, "assets/json.ab", {{"Assets/ResDev/json/a.json", "x"}});
  ResourceManager::AddSearchPath(overlay_);
  auto t = ResourceManager::GetTextAsset("json/a.json");
  ASSERT_TRUE(t);

  LogCapture log;
  ResourceManager::Clear();
  EXPECT_TRUE(IsNull(t));
  EXPECT_FALSE(ResourceManager::IsCached("assets/json.ab"));
  EXPECT_TRUE(ResourceManager::SearchPaths().empty());
  EXPECT_FALSE(ResourceManager::manifest());
  EXPECT_EQ(ResourceManager::BundleOf("json/a.json"), "assets/json.ab");
  ResourceManager::Clear();
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"All assets unloaded successfully",
                                                   "All assets unloaded successfully"}));
  // The bundle loads again on demand.
  EXPECT_TRUE(ResourceManager::GetTextAsset("json/a.json"));
}

TEST_F(ResourceManagerTest, LocalSpritesAreMadeFromImageFilesAndCachedByPath) {
  const std::string png = root_ + "/icon.png", junk = root_ + "/junk.png";
  bundle_fixture::WriteFile(png, bundle_fixture::TinyPng());
  bundle_fixture::WriteFile(junk, "no image");

  Player player;
  auto s = ResourceManager::GetLocalSprite(png);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rect(), (Sprite::Rect{0, 0, 2, 1}));
  EXPECT_EQ(s->pivot(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(s->pixelsPerUnit(), 100.0f);
  EXPECT_EQ(s->texture()->pixels().size(), 8u);
  EXPECT_EQ(ResourceManager::GetLocalSprite(png), s);

  auto j = ResourceManager::GetLocalSprite(junk);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->rect(), (Sprite::Rect{0, 0, 0, 0}));
  EXPECT_FALSE(ResourceManager::GetLocalSprite(root_ + "/none.png"));
  EXPECT_FALSE(ResourceManager::GetLocalSprite(root_));  // a folder is no file

  auto texture = s->texture();
  ResourceManager::UnloadlocalSprite();
  EXPECT_FALSE(IsNull(s));  // destroyed at the end of the frame
  player.Step();
  EXPECT_TRUE(IsNull(s));
  EXPECT_TRUE(IsNull(texture));
  EXPECT_TRUE(IsNull(j));
  auto again = ResourceManager::GetLocalSprite(png);
  ASSERT_TRUE(again);
  EXPECT_NE(again, s);

  // Clear forgets the sprites without destroying them.
  ResourceManager::Clear();
  player.Step();
  EXPECT_FALSE(IsNull(again));
  EXPECT_NE(ResourceManager::GetLocalSprite(png), again);
}

TEST_F(ResourceManagerTest, AtlasRequestsAreAnsweredAtOnceEvenWhenNotFound) {
  InitWith(R"({"atlas/ui.spriteatlas":"assets/atlas.ab"})");
  Bundle(streaming_, "assets/atlas.ab", {{"Assets/ResDev/atlas/ui.spriteatlas", "ui"}});
  ResourceManager::UseAB();  // the first use subscribes to the request

  LogCapture log;
  std::vector<std::shared_ptr<SpriteAtlas>> got;
  auto cb = [&](std::shared_ptr<SpriteAtlas> a) { got.push_back(std::move(a)); };
  EXPECT_TRUE(SpriteAtlasManager::RequestAtlas("ui", cb));
  EXPECT_TRUE(SpriteAtlasManager::RequestAtlas("missing", cb));
  ASSERT_EQ(got.size(), 2u);
  ASSERT_TRUE(got[0]);
  EXPECT_EQ(got[0]->bytes(), "ui");
  EXPECT_FALSE(got[1]);
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (std::vector<std::string>{"RequestAtlas() atlasName: ui", "RequestAtlas() atlasName: missing"}));
}

}  // namespace
