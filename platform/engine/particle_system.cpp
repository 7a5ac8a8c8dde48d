/*
 * Moves particle systems through playing, stopping and stopped. Play and Stop only change flags,
 * while StepParticles advances the clocks and lets Finish carry out the stop action.
 */
#include "platform/engine/particle_system.h"

#include "platform/engine/destroy.h"
#include "platform/engine/error.h"
#include "platform/engine/game_object.h"

namespace platform::engine {

namespace {

template <class F>
void ForSelfAndChildren(ParticleSystem& self, bool withChildren, F&& f) {
  if (!withChildren) {
    f(self);
    return;
  }
  auto go = self.gameObject();
  if (!go) {
    f(self);
    return;
  }
  for (auto& ps : go->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) {
    ps.playing_ = true;
    // Playing again before the next step cancels a pending stop, and its stop action with it.
    ps.stopping_ = false;
    ps.time_ = 0;
    ++ps.play_count_;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) {
    // A system that is not playing is skipped, so a second Stop does not run the stop action
    // again.
    if (ps.playing_) {
      ps.playing_ = false;
      ps.stopping_ = true;
    }
  });
}

void ParticleSystem::Awake() {
  if (play_on_awake_) Play(false);
}

void ParticleSystem::Advance(float dt) {
  if (stopping_) {
    Finish();
    return;
  }
  if (!playing_) return;
  time_ += dt;
  if (time_ < duration_) return;
  // Subtracting keeps the overshoot: with duration 5, time 4.9 and dt 0.3, the clock goes to 5.2
  // and wraps to about 0.2.
  if (loop_) {
    while (time_ >= duration_) time_ -= duration_;
    return;
  }
  time_ = duration_;
  // Cleared before Finish, so a Play made from the stop callback is not overwritten.
  playing_ = false;
  Finish();
}

void ParticleSystem::Finish() {
  stopping_ = false;
  auto go = gameObject();
  if (!go) return;
  switch (stop_action_) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      go->SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      Destroy(go);
      break;
    case ParticleSystemStopAction::Callback:
      go->RaiseParticleSystemStopped();
      break;
  }
}

std::shared_ptr<Component> ParticleSystem::Clone() const {
  // Only settings are copied; the clone starts stopped, at time 0 and with a play count of 0.
  auto c = MakeObject<ParticleSystem>();
  c->duration_ = duration_;
  c->loop_ = loop_;
  c->play_on_awake_ = play_on_awake_;
  c->stop_action_ = stop_action_;
  return c;
}

struct ParticleStepper {
  static void Step(ParticleSystem& ps, float dt) { ps.Advance(dt); }
};

namespace detail {

void StepParticles(float dt) {
  for (auto& ps : Object::FindObjectsOfType<ParticleSystem>()) {
    // The list was taken up front, so the stop action of an earlier system may have destroyed this
    // one.
    if (ps->destroyed()) continue;
    auto go = ps->gameObject();
    if (!go || !go->activeInHierarchy()) continue;
    Guarded([&] { ParticleStepper::Step(*ps, dt); });
  }
}

}  // namespace detail

}  // namespace platform::engine
