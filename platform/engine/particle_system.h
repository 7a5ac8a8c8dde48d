#pragma once
// Particle systems without particles: they keep the play state, the clock
// and the stop action, which is what scripts and components observe.
//
// A system advances in the animation phase by the game's delta time while
// its object is active in the hierarchy. A system that does not loop stops
// on its own once its time reaches `duration`; Stop() stops it in the next
// phase. Stopping runs the stop action: Callback sends OnParticleSystemStopped
// to the object's behaviours, Disable deactivates the object, Destroy
// destroys it at the end of the frame.
#include <memory>

#include "platform/engine/component.h"

namespace platform::engine {

enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };

class ParticleSystem : public Behaviour {
 public:
  float duration() const { return duration_; }
  void set_duration(float d) { duration_ = d < 0.05f ? 0.05f : d; }
  bool loop() const { return loop_; }
  void set_loop(bool on) { loop_ = on; }
  bool playOnAwake() const { return play_on_awake_; }
  void set_playOnAwake(bool on) { play_on_awake_ = on; }
  ParticleSystemStopAction stopAction() const { return stop_action_; }
  void set_stopAction(ParticleSystemStopAction a) { stop_action_ = a; }

  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_ && !stopping_; }
  float time() const { return time_; }
  // How many times Play reached this system (for tests and tools).
  int playCount() const { return play_count_; }

  // Restarts from time 0; with children, every particle system below it
  // (inactive ones included) plays too.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);

  void Awake() override;
  std::shared_ptr<Component> Clone() const override;

 private:
  friend struct ParticleStepper;
  void Advance(float dt);
  void Finish();

  float duration_ = 5;
  bool loop_ = true;
  bool play_on_awake_ = true;
  ParticleSystemStopAction stop_action_ = ParticleSystemStopAction::None;
  bool playing_ = false;
  bool stopping_ = false;
  float time_ = 0;
  int play_count_ = 0;
};

namespace detail {
// Advances every live system; called by the player in the animation phase.
void StepParticles(float dt);
}  // namespace detail

}  // namespace platform::engine
