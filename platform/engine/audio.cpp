/*
 * Logs each accepted play with the frame it was asked for, and copies a source's settings when
 * cloned.
 */
#include "platform/engine/audio.h"

#include "platform/engine/time.h"

namespace platform::engine {

void AudioSource::Play() {
  if (IsNull(clip_)) return;
  playing_ = true;
  plays_.push_back({clip_, 1, false, Time::frameCount()});
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (IsNull(clip)) return;
  plays_.push_back({std::move(clip), volumeScale, true, Time::frameCount()});
}

std::shared_ptr<Component> AudioSource::Clone() const {
  // Playing state and records are not copied, so the clone starts stopped with empty plays().
  auto c = MakeObject<AudioSource>();
  c->clip_ = clip_;
  c->loop_ = loop_;
  c->volume_ = volume_;
  return c;
}

}  // namespace platform::engine
