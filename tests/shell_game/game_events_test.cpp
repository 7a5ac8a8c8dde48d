// The four lifecycle events: multicast in the order added, raised by the
// pause, resume and quit callbacks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/engine/game_object.h"
#include "shell/game.h"

namespace App {
namespace {

using Handler = Game::LifecycleEvent::Handler;

class GameEvents : public testing::AppTest {
 protected:
  Handler Record(std::string name) {
    return Handler([this, name] { got_.push_back(name); });
  }
  std::vector<std::string> got_;
};

TEST_F(GameEvents, HandlersRunInOrderAddedAndRemoveTakesTheLastOccurrence) {
  auto& ev = Game::gameQuitDelegate();
  Handler a = Record("a"), b = Record("b");
  ev.Add(a);
  ev.Add(b);
  ev.Add(a);
  ev.Invoke();
  EXPECT_EQ(got_, (std::vector<std::string>{"a", "b", "a"}));
  got_.clear();
  ev.Remove(a);
  ev.Remove(Record("never added"));
  ev.Invoke();
  EXPECT_EQ(got_, (std::vector<std::string>{"a", "b"}));
  ev.Remove(a);
  ev.Remove(b);
  EXPECT_TRUE(ev.empty());
}

TEST_F(GameEvents, PauseFlagPicksTheEventAndQuitRaisesOnce) {
  auto go = platform::engine::GameObject::Create("Game");
  auto game = go->AddComponent<Game>();
  Game::gamePauseDelegate().Add(Record("pause"));
  Game::gameResumeDelegate().Add(Record("resume"));
  Game::gameQuitDelegate().Add(Record("quit"));
  player_->SetPaused(true);
  player_->SetPaused(false);
  game->OnApplicationPause(false);
  player_->Quit();
  EXPECT_EQ(got_, (std::vector<std::string>{"pause", "resume", "resume", "quit"}));
}

TEST_F(GameEvents, EventsWithoutHandlersAreSkipped) {
  auto game = platform::engine::MakeObject<Game>();
  game->OnApplicationPause(true);
  game->OnApplicationPause(false);
  game->OnApplicationQuit();
  Game::gameResumeDelegate().Add(Record("resume"));
  Game::gameResumeDelegate().Clear();
  game->OnApplicationPause(false);
  EXPECT_TRUE(got_.empty());
}

TEST_F(GameEvents, AHandlerErrorStopsTheRaiseAndReachesTheRaiser) {
  auto game = platform::engine::MakeObject<Game>();
  Game::gamePauseDelegate().Add(Record("first"));
  Game::gamePauseDelegate().Add(Handler([] { throw std::runtime_error("pause handler"); }));
  Game::gamePauseDelegate().Add(Record("after"));
  EXPECT_THROW(game->OnApplicationPause(true), std::runtime_error);
  EXPECT_EQ(got_, std::vector<std::string>{"first"});
}

TEST_F(GameEvents, AHandlerAddedWhileRaisingWaitsForTheNextRaise) {
  auto& ev = Game::gameResumeDelegate();
  ev.Add(Handler([&] {
    got_.push_back("outer");
    ev.Add(Record("inner"));
  }));
  ev.Invoke();
  EXPECT_EQ(got_, std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace App
