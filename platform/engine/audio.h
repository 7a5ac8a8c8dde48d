#pragma once
// Audio sources: nothing is heard, but every play is recorded so tests and
// logs can tell what a game asked for.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/component.h"

namespace platform::engine {

class AudioSource : public Behaviour {
 public:
  struct PlayRecord {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;
    bool oneShot = false;
    int frame = 0;  // Time::frameCount() when it was asked for
  };

  std::shared_ptr<AudioClip> clip() const { return clip_; }
  void set_clip(std::shared_ptr<AudioClip> c) { clip_ = std::move(c); }
  bool loop() const { return loop_; }
  void set_loop(bool on) { loop_ = on; }
  float volume() const { return volume_; }
  void set_volume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  // The source's own clip (Play until Stop); one-shots do not count.
  bool isPlaying() const { return playing_; }

  // Plays `clip()` from the start; nothing without a clip.
  void Play();
  void Stop() { playing_ = false; }
  // Plays `clip` once over whatever the source plays; a null clip is ignored.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

  // Every play so far, oldest first.
  const std::vector<PlayRecord>& plays() const { return plays_; }

  std::shared_ptr<Component> Clone() const override;

 private:
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  bool playing_ = false;
  float volume_ = 1;
  std::vector<PlayRecord> plays_;
};

}  // namespace platform::engine
