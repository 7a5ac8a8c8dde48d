// App.SceneManager: scene bundles loaded at once and across frames, their
// progress reports, sharing and unloading.
#include "shell/scene_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/face/wrap_engine.h"
#include "platform/lua/env.h"
#include "shell/wrap_game.h"
#include "tests/platform_lua/lua_test_util.h"
#include "tests/shell_res/res_fixture.h"

namespace {

namespace engine = platform::engine;
using App::SceneManager;

class SceneManagerTest : public res_fixture::ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    sink_ = engine::Log::AddSink([this](engine::LogLevel l, const std::string& m) {
      if (l == engine::LogLevel::Warning) warnings.push_back(m);
    });
    sm = engine::GameObject::Create("scenes")->AddComponent<SceneManager>();
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink_);
    player.DestroyScene();
    ResTest::TearDown();
  }
  // A scene bundle holding one text asset named after the path.
  void SceneBundle(const std::string& path) {
    Bundle(persistent_ + "/Android", path + ".ostrel3d", {{"Assets/Scenes/" + path + ".txt", path}});
  }
  std::vector<std::string> Paths(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      out.push_back("scene/p" + std::to_string(i));
      SceneBundle(out.back());
    }
    return out;
  }
  // Steps until the recorder saw `count` reports; reads finish on a worker,
  // so this waits real time too (at most about 5 s).
  void StepUntil(const std::vector<int>& reports, size_t count) {
    for (int i = 0; i < 5000 && reports.size() < count; ++i) {
      player.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  engine::Player player{engine::PlayerSettings{.fps = 30}};
  std::shared_ptr<SceneManager> sm;
  std::vector<std::string> warnings;
  int sink_ = 0;
};

TEST_F(SceneManagerTest, ProgressReportsEndAtExactly100) {
  const std::pair<int, std::vector<int>> cases[] = {
      {1, {100}},
      {3, {33, 66, 100}},
      {6, {16, 33, 50, 66, 83, 100}},
  };
  for (auto& [n, expected] : cases) {
    std::vector<int> got;
    std::string name = "s" + std::to_string(n);
    sm->LoadAsyncScene(name, Paths(n), [&](int p) { got.push_back(p); });
    EXPECT_TRUE(sm->IsSceneRegistered(name));
    EXPECT_TRUE(got.empty());  // the first read has to be waited for
    StepUntil(got, expected.size());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(sm->SceneBundles(name).size(), size_t(n));
    sm->UnLoadScene(name);
  }
  // 21 paths: the float sum stays below 100, the last report is still 100.
  std::vector<int> got;
  sm->LoadAsyncScene("s21", Paths(21), [&](int p) { got.push_back(p); });
  StepUntil(got, 21);
  ASSERT_EQ(got.size(), 21u);
  EXPECT_EQ(got[19], 95);
  EXPECT_EQ(got.back(), 100);
}

TEST_F(SceneManagerTest, EmptyListsRegisteredScenesAndTheEditorReport100AtOnce) {
  std::vector<int> got;
  auto cb = [&](int p) { got.push_back(p); };
  sm->LoadAsyncScene("empty", {}, cb);
  EXPECT_EQ(got, std::vector<int>{100});
  EXPECT_TRUE(sm->IsSceneRegistered("empty"));

  auto paths = Paths(2);
  sm->LoadAsyncScene("a", paths, cb);
  sm->LoadAsyncScene("a", paths, cb);  // while the first is under way
  EXPECT_EQ(got, (std::vector<int>{100, 100}));
  StepUntil(got, 4);
  EXPECT_EQ(got, (std::vector<int>{100, 100, 50, 100}));

  Configure(engine::RuntimePlatform::WindowsEditor);
  got.clear();
  sm->LoadAsyncScene("editor", paths, cb);
  sm->LoadSyncScene("editor2", paths);
  EXPECT_EQ(got, std::vector<int>{100});
  EXPECT_FALSE(sm->IsSceneRegistered("editor"));
  EXPECT_FALSE(sm->IsSceneRegistered("editor2"));
  sm->UnLoadScene("a");  // in the editor: unused assets only
  EXPECT_TRUE(sm->IsSceneRegistered("a"));
}

TEST_F(SceneManagerTest, SharedPathsLoadOnceAndUnloadWithTheFirstScene) {
  auto paths = Paths(2);
  sm->LoadSyncScene("one", {paths[0], paths[1], paths[0]});  // listed twice: taken once
  ASSERT_EQ(sm->SceneBundles("one").size(), 2u);
  auto shared = sm->CachedBundle(paths[0]);
  auto text = shared->LoadAsset<engine::TextAsset>("p0.txt");
  ASSERT_TRUE(text);

  std::vector<int> got;
  sm->LoadAsyncScene("two", {paths[0]}, [&](int p) { got.push_back(p); });
  EXPECT_EQ(got, std::vector<int>{100});  // cached: no wait
  EXPECT_EQ(sm->SceneBundles("two").at(paths[0]), shared);

  // The resource manager's shutdown leaves scene bundles alone.
  App::ResourceManager::Clear();
  EXPECT_FALSE(shared->IsUnloaded());

  sm->UnLoadScene("one");
  EXPECT_TRUE(shared->IsUnloaded());
  EXPECT_TRUE(engine::IsNull(text));
  EXPECT_FALSE(sm->CachedBundle(paths[0]));
  EXPECT_TRUE(sm->IsSceneRegistered("two"));
  sm->UnLoadScene("two");  // meets the unloaded bundle and skips it
  EXPECT_FALSE(sm->IsSceneRegistered("two"));
  sm->UnLoadScene("never");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SceneManagerTest, TwoLoadsUnderWayShareOneRead) {
  auto paths = Paths(1);
  std::vector<int> a, b;
  sm->LoadAsyncScene("a", paths, [&](int p) { a.push_back(p); });
  sm->LoadAsyncScene("b", paths, [&](int p) { b.push_back(p); });
  StepUntil(b, 1);
  StepUntil(a, 1);
  EXPECT_EQ(a, std::vector<int>{100});
  EXPECT_EQ(b, std::vector<int>{100});
  EXPECT_EQ(sm->SceneBundles("a").at(paths[0]), sm->SceneBundles("b").at(paths[0]));
  int loaded = 0;
  for (auto& bundle : engine::AssetBundle::GetAllLoadedAssetBundles())
    if (bundle->name() == SceneManager::BundleFile(paths[0])) ++loaded;
  EXPECT_EQ(loaded, 1);
}

TEST_F(SceneManagerTest, UnreadableBundlesAreWarnedAndTriedAgainLater) {
  std::vector<int> got;
  sm->LoadAsyncScene("a", {"scene/missing", "scene/later"}, [&](int p) { got.push_back(p); });
  StepUntil(got, 2);
  EXPECT_EQ(got, (std::vector<int>{50, 100}));
  EXPECT_TRUE(sm->SceneBundles("a").empty());
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "LoadScene a: cannot read bundle file " + persistent_ + "/Android/scene/missing.ostrel3d");

  SceneBundle("scene/later");
  sm->LoadSyncScene("b", {"scene/later"});
  EXPECT_TRUE(sm->CachedBundle("scene/later"));
  EXPECT_EQ(warnings.size(), 2u);
}

// Bundle files that vanish between two frames of a load: the load goes on,
// every progress report still comes, the bundle read before stays usable,
// and the files are read again once they are back.
TEST_F(SceneManagerTest, BundlesThatDisappearBetweenTwoFramesAreWarnedAndTheLoadEnds) {
  const auto paths = Paths(3);
  std::vector<int> got;
  sm->LoadAsyncScene("a", paths, [&](int p) { got.push_back(p); });
  StepUntil(got, 1);
  ASSERT_EQ(got, (std::vector<int>{33}));
  for (size_t i = 0; i < paths.size(); ++i) std::filesystem::remove(SceneManager::BundleFile(paths[i]));
  StepUntil(got, 3);
  EXPECT_EQ(got, (std::vector<int>{33, 66, 100}));
  // The second read may have started in the frame of the first report; the
  // third starts only after it, with its file gone.
  ASSERT_GE(warnings.size(), 1u);
  ASSERT_LE(warnings.size(), 2u);
  EXPECT_EQ(warnings.back(), "LoadScene a: cannot read bundle file " + SceneManager::BundleFile(paths[2]));
  EXPECT_FALSE(sm->CachedBundle(paths[2]));
  const size_t warned = warnings.size();
  auto first = sm->CachedBundle(paths[0]);
  ASSERT_TRUE(first);
  auto text = first->LoadAsset<engine::TextAsset>("Assets/Scenes/" + paths[0] + ".txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), paths[0]);

  sm->UnLoadScene("a");
  for (auto& p : paths) SceneBundle(p);
  sm->LoadSyncScene("b", paths);
  for (auto& p : paths) EXPECT_TRUE(sm->CachedBundle(p)) << p;
  EXPECT_EQ(warnings.size(), warned);
}

TEST_F(SceneManagerTest, ScriptsAddTheComponentAndFollowProgress) {
  platform::lua::Env env;
  platform::lua::Registry r;
  platform::face::WrapEngine(r);
  App::WrapShell(r);
  r.Install(env);
  Paths(2);
  env.DoString(R"(
    got = {}
    local sm = OstrelEngine.GameObject("loader"):AddComponent(App.SceneManager)
    sm:LoadAsyncScene("fight", {"scene/p0", "scene/p1"}, function(p) got[#got + 1] = p end)
    sm:LoadSyncScene("menu", {"scene/p1"})
    sm:LoadAsyncScene("quiet", {"scene/p0"})
    loader = sm
  )");
  for (int i = 0; i < 5000 && platform::lua::testing::Eval<int>(env, "#got") < 2; ++i) {
    player.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(platform::lua::testing::Eval<std::string>(env, "table.concat(got, ' ')"), "50 100");
  env.DoString("loader:UnLoadScene('fight')");
  player.DestroyScene();
}

}  // namespace
