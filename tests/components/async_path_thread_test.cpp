// Paths built on a worker and announced on the main thread; CI also runs
// these under ThreadSanitizer.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "components/bezier_path_behaviour.h"
#include "components/utils.h"
#include "components/wrap_components.h"
#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/player.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"
#include "shell/loom.h"
#include "shell/wrap_game.h"
#include "tests/components/script_face.h"

namespace {

using namespace std::chrono_literals;
using App::BezierPathBehaviour;
using App::Loom;
using App::Utils;
using platform::engine::Vector3;
namespace engine = platform::engine;

class AsyncPathTest : public ::testing::Test {
 protected:
  AsyncPathTest() : player(engine::PlayerSettings{.fps = 30}) {
    engine::Log::SetStderr(false);
    player.Step();  // the dispatcher exists from here on
    Loom::Current();
    go = engine::GameObject::Create("path");
    go->transform()->SetLocalPosition({1, 2, 3});
    comp = go->AddComponent<BezierPathBehaviour>();
  }
  ~AsyncPathTest() override {
    WaitNoJobs();
    player.DestroyScene();
  }
  static void WaitNoJobs() {
    for (int i = 0; i < 10000 && Loom::numThreads() != 0; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(Loom::numThreads(), 0);
  }
  // Steps until the worker is done, then two more frames for the drain.
  void Settle() {
    WaitNoJobs();
    player.Step(2);
  }
  static std::vector<Vector3> TenPoints() {
    std::vector<Vector3> pts;
    for (int i = 0; i < 10; ++i) pts.push_back({float(i), float(i % 2), 0});
    return pts;
  }

  engine::Player player;
  std::shared_ptr<engine::GameObject> go;
  std::shared_ptr<BezierPathBehaviour> comp;
};

TEST_F(AsyncPathTest, TenPointsAnnouncedOnceOnTheMainThread) {
  std::atomic<int> created{0}, off_main{0};
  comp->onCreated.Add([&] {
    ++created;
    if (!engine::MainThread::IsCurrent()) ++off_main;
  });
  Utils::AsyncPath(comp, TenPoints());
  Settle();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(off_main, 0);
  auto path = comp->path();
  EXPECT_EQ(path->transform(), go->transform());
  EXPECT_EQ(path->GetPointAtTime(0), (Vector3{1, 2, 3}));
  EXPECT_EQ(path->GetPointAtTime(1), (Vector3{10, 3, 3}));
  EXPECT_GT(path->length(), 9.0f);
  player.Step(3);
  EXPECT_EQ(created, 1);
}

TEST_F(AsyncPathTest, DestroyedDuringTheBuildGetsNothing) {
  engine::LogCapture log;
  int created = 0;
  comp->onCreated.Add([&] { ++created; });
  Utils::AsyncPath(comp, TenPoints());
  engine::DestroyImmediate(go);
  Settle();
  EXPECT_EQ(created, 0);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Exception).empty());
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(AsyncPathTest, TooFewPointsOrNoComponentAnnounceNothing) {
  int created = 0;
  comp->onCreated.Add([&] { ++created; });
  Utils::AsyncPath(comp, {{1, 1, 1}});
  Utils::AsyncPath(nullptr, TenPoints());
  Settle();
  EXPECT_EQ(created, 0);
  EXPECT_FALSE(comp->building());
  EXPECT_FALSE(comp->EditorData()->vertexPathUpToDate);
  // The component can be built again.
  Utils::AsyncPath(comp, TenPoints());
  Settle();
  EXPECT_EQ(created, 1);
}

TEST_F(AsyncPathTest, OneBuildAtATime) {
  ASSERT_TRUE(comp->BeginBuild());  // a build under way
  EXPECT_THROW(Utils::AsyncPath(comp, TenPoints()), std::logic_error);
  comp->AbandonBuild();
  Utils::AsyncPath(comp, TenPoints());
  Settle();
  EXPECT_EQ(comp->path()->NumPoints() > 2, true);
}

TEST_F(AsyncPathTest, ScriptsHandAComponentToAsyncPath) {
  platform::lua::Registry r;
  components_test::WrapScriptFace(r);
  App::WrapShell(r);
  App::WrapComponents(r);
  ASSERT_EQ(r.Problems(), std::vector<std::string>{});
  platform::lua::Env env;
  r.Install(env);
  env.DoString(R"(
    local go = OstrelEngine.GameObject("scripted")
    local c = go:AddComponent(App.BezierPathBehaviour)
    local V = OstrelEngine.Vector3
    App.Utils.AsyncPath(c, {V(0, 0, 0), V(1, 0, 0), V(2, 1, 0)})
    App.Utils.AsyncPath(nil, {})
  )");
  Settle();
  auto scripted = engine::GameObject::Find("scripted")->GetComponent<BezierPathBehaviour>();
  ASSERT_NE(scripted, nullptr);
  EXPECT_EQ(scripted->path()->GetPointAtTime(1), (Vector3{2, 1, 0}));
}

}  // namespace
