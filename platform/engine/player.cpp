/*
 * Drives the engine frame by frame: Step fixes the frame's delta, delivers queued work, then runs
 * starts, fixed steps, updates, animation, layout, routines and deferred destroys in that order.
 * Hooks of a phase run after the engine's own work for it. The newest Player is the current one
 * and makes its constructing thread the main thread.
 */
#include "platform/engine/player.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/engine/animation.h"
#include "platform/engine/application.h"
#include "platform/engine/error.h"
#include "platform/engine/library_thread.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/scene.h"
#include "platform/engine/sync_context.h"
#include "platform/engine/time.h"
#include "platform/engine/web_request.h"

namespace platform::engine {
namespace {

std::atomic<Player*> g_current{nullptr};
std::atomic<unsigned long long> g_run_id{0};
// Only grows, so a later player never reuses the run id of an earlier one.
std::atomic<unsigned long long> g_last_run_id{0};

// The steady clock never goes backwards, so a change of system time cannot produce a negative
// delta.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Player::Player(PlayerSettings settings) : settings_(settings) {
  MainThread::Set();
  detail::TimeControl::Reset(settings_.timeScale, settings_.realtime);
  Application::ClearQuitRequest();
  last_wall_ = WallSeconds();
  g_current.store(this);
  g_run_id.store(g_last_run_id.fetch_add(1) + 1);
}

Player::~Player() {
  Player* self = this;
  // Clears the registration only if it still points here; a player made later keeps its own.
  if (g_current.compare_exchange_strong(self, nullptr)) g_run_id.store(0);
}

Player* Player::Current() { return g_current.load(); }

unsigned long long Player::RunId() { return g_run_id.load(); }

int Player::AddHook(PlayerPhase phase, std::function<void()> hook) {
  int id = next_hook_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Player::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Player::RunHooks(PlayerPhase phase) {
  // Works on copies, so a hook may add or remove hooks while running. One removed by an earlier
  // hook of the same phase still runs this time.
  std::vector<std::function<void()>> run;
  for (auto& h : hooks_)
    if (h.phase == phase && h.fn) run.push_back(h.fn);
  for (auto& f : run) Guarded(f);
}

void Player::Step() {
  using detail::Lifecycle;
  double delta;
  if (settings_.realtime) {
    if (settings_.fps > 0) {
      // At 50 fps a frame is due 0.02 s after the last; if 0.005 s have passed, it sleeps for
      // 0.015 s.
      double due = last_wall_ + 1.0 / settings_.fps;
      double now = WallSeconds();
      if (due > now) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    }
    // Read again because a sleep can overrun; the delta is the time that really passed.
    double now = WallSeconds();
    delta = now - last_wall_;
    last_wall_ = now;
  } else {
    // Without realtime, each frame counts as the same length however long it takes: 50 fps gives
    // 0.02, and 0 fps gives 0.
    delta = settings_.fps > 0 ? 1.0 / settings_.fps : 0.0;
  }
  ++frames_;
  detail::TimeControl::BeginFrame(delta);
  int frame = Time::frameCount();

  detail::RunDueLibraryWork(Time::unscaledTimeAsDouble());
  detail::DrainMainQueue();
  detail::DeliverWebResults(frame);
  RunHooks(PlayerPhase::Messages);

  Lifecycle::RunPendingStarts();
  RunHooks(PlayerPhase::Starts);

  // May run several times in one frame or not at all.
  while (detail::TimeControl::BeginFixedStep()) {
    Lifecycle::RunFixedUpdate();
    RunHooks(PlayerPhase::FixedStep);
    detail::TimeControl::EndFixedStep();
  }

  Lifecycle::RunUpdate();
  RunHooks(PlayerPhase::Update);

  Lifecycle::RunLateUpdate();
  RunHooks(PlayerPhase::LateUpdate);

  detail::SampleAnimations(Time::deltaTime());
  detail::StepParticles(Time::deltaTime());
  RunHooks(PlayerPhase::Animation);
  RunHooks(PlayerPhase::CanvasLayout);
  RunHooks(PlayerPhase::CanvasGraphics);

  Lifecycle::RunRoutines();
  RunHooks(PlayerPhase::Routines);

  Lifecycle::RunDeferredDestroys();
  RunHooks(PlayerPhase::EndOfFrame);
}

void Player::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Set before the callbacks, so one that asks for the same state again returns at once.
  paused_ = paused;
  for (auto& b : detail::Lifecycle::Behaviours())
    if (b->awake() && !b->destroyed()) Guarded([&] { b->OnApplicationPause(paused); });
}

void Player::Quit() {
  if (quit_sent_) return;
  // Set first, so a Quit from within a callback does not notify everyone again.
  quit_sent_ = true;
  for (auto& b : detail::Lifecycle::Behaviours())
    if (b->awake() && !b->destroyed()) Guarded([&] { b->OnApplicationQuit(); });
}

void Player::DestroyScene() {
  for (auto& r : Scene::AllRootObjects()) detail::Lifecycle::DestroyNow(r);
  // Runs the deferred destroys here, without waiting for another Step.
  detail::Lifecycle::RunDeferredDestroys();
}

}  // namespace platform::engine
