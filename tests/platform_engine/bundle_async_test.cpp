/*
 * Loads bundles in the background while a Player is stepped frame by frame, and checks when and
 * where completion shows. A request starts unfinished, a worker does the loading, and a later Step
 * on the main thread marks it done and runs its callbacks. Failed loads take the same route but
 * end without a bundle.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/engine/bundle.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/player.h"
#include "tests/platform_engine/bundle_fixture.h"

using namespace platform::engine;
using namespace bundle_fixture;

namespace {

// Steps frames until the request is done; the worker needs real time.
void StepUntilDone(Player& player, const AssetBundleCreateRequest& req) {
  // The cap makes a stuck request fail the test instead of hanging it. The short sleep gives the
  // worker time between frames.
  for (int i = 0; i < 5000 && !req.isDone(); ++i) {
    player.Step();
    if (!req.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A fatal failure here ends only this helper, not the test that called it.
  ASSERT_TRUE(req.isDone());
}

TEST(BundleAsync, CompletesOnTheMainThreadInALaterFrame) {
  Log::SetStderr(false);
  TempDir dir;
  std::string path = dir.File("a.ab");
  WriteZip(path, {{"Assets/a.txt", "hello"}});
  Player player;
  player.Step();

  auto req = AssetBundle::LoadFromFileAsync(path);
  const int asked_in = player.frameCount();
  int calls = 0;
  int done_in = -1;
  req->AddCompleted([&](AssetBundleCreateRequest& r) {
    ++calls;
    EXPECT_TRUE(MainThread::IsCurrent());
    EXPECT_TRUE(r.isDone());
    done_in = player.frameCount();
  });
  // No frame has been stepped since the request, so it is unfinished however quick the worker is.
  EXPECT_FALSE(req->isDone());
  EXPECT_FALSE(req->assetBundle());
  EXPECT_LT(req->progress(), 1.0f);

  StepUntilDone(player, *req);
  EXPECT_EQ(calls, 1);
  EXPECT_GT(done_in, asked_in);
  EXPECT_EQ(req->progress(), 1.0f);
  auto b = req->assetBundle();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->name(), path);
  EXPECT_EQ(b->LoadAsset<TextAsset>("a")->text(), "hello");
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), std::vector<std::shared_ptr<AssetBundle>>{b});

  // Added after completion: runs at once.
  req->AddCompleted([&](AssetBundleCreateRequest&) { ++calls; });
  // The callback ran inside AddCompleted, without a Step. The three frames after it show that
  // neither callback runs again.
  EXPECT_EQ(calls, 2);
  player.Step(3);
  EXPECT_EQ(calls, 2);
  // The list of loaded bundles is shared by the whole process, so the bundle must be taken off it
  // for later tests.
  b->Unload(true);
}

TEST(BundleAsync, FailureCompletesWithoutBundleAndErrorsAreReported) {
  Log::SetStderr(false);
  TempDir dir;
  std::string junk = dir.File("junk.ab");
  WriteFile(junk, "not a zip archive, just some bytes");
  Player player;
  LogCapture cap;
  for (const std::string& path : {dir.File("missing.ab"), junk}) {
    auto req = AssetBundle::LoadFromFileAsync(path);
    bool second_ran = false;
    // This throw must be logged and must not keep the next callback from running.
    req->AddCompleted([](AssetBundleCreateRequest&) { throw std::runtime_error("callback failed"); });
    // Becomes true only if the callback runs and finds no bundle.
    req->AddCompleted([&](AssetBundleCreateRequest& r) { second_ran = !r.assetBundle(); });
    StepUntilDone(player, *req);
    EXPECT_FALSE(req->assetBundle()) << path;
    EXPECT_TRUE(second_ran) << path;
  }
  // One throw for each of the two paths.
  EXPECT_EQ(cap.Count("callback failed"), 2u);
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

}  // namespace
