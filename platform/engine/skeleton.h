#pragma once
// A small 2D skeletal-animation runtime: skeleton data assets (".skeleton",
// docs/skeleton.md) with named animations and keyed events, an animation
// state with numbered tracks, a time scale and start, end, complete and
// event notifications, and the UI component that shows one skeleton.
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/component.h"
#include "platform/lua/delegate.h"

namespace platform::engine {

struct SkeletonEventData {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;
  std::vector<SkeletonEventData> events;  // by time
};

struct SkeletonData {
  float width = 0;
  float height = 0;
  std::vector<SkeletonAnimationData> animations;
  const SkeletonAnimationData* FindAnimation(std::string_view name) const;
};

class SkeletonDataAsset : public Asset {
 public:
  SkeletonDataAsset(std::string path, std::string bytes, SkeletonData data);
  const SkeletonData& data() const { return data_; }

  static std::optional<SkeletonData> Parse(std::string_view json, std::string& error);
  static std::shared_ptr<Object> Make(AssetSource source);

 private:
  SkeletonData data_;
};

// One keyed event as it fires.
class SkeletonEvent : public Object {
 public:
  explicit SkeletonEvent(const SkeletonEventData& d);
  const SkeletonEventData& data() const { return data_; }

 private:
  SkeletonEventData data_;
};

// One animation playing on one track.
class TrackEntry : public Object {
 public:
  TrackEntry(int track, const SkeletonAnimationData& animation, bool loop);
  int trackIndex() const { return track_; }
  const std::string& animationName() const { return animation_.name; }
  float duration() const { return animation_.duration; }
  bool loop() const { return loop_; }
  float trackTime() const { return time_; }

 private:
  friend class AnimationState;
  int track_;
  SkeletonAnimationData animation_;
  bool loop_;
  float time_ = 0;
  bool started_ = false;
  bool completed_ = false;   // a non-looping entry completes once
  bool cycleStart_ = true;   // events at the current time have not fired yet
};

class AnimationState {
 public:
  using EntryPtr = std::shared_ptr<TrackEntry>;
  using EventPtr = std::shared_ptr<SkeletonEvent>;
  // Tracks are numbered 0..kMaxTrack.
  static constexpr int kMaxTrack = 1023;
  static constexpr int kMaxCyclesPerUpdate = 64;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  float timeScale = 1;
  lua::Event<EntryPtr> Start, End, Complete;
  lua::Event<EntryPtr, EventPtr> Event;

  // Replaces what `track` plays; the replaced entry ends at once. Raises for
  // a track outside 0..kMaxTrack or an animation the skeleton lacks.
  EntryPtr SetAnimation(int track, const std::string& name, bool loop);
  // Ends every track's entry, in track order.
  void ClearTracks();
  EntryPtr GetCurrent(int track) const;
  // Advances every track by dt * timeScale seconds and raises what happened.
  void Update(float dt);

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::map<int, EntryPtr> tracks_;
};

// The runtime's UI component: shows the skeleton of its data asset and
// plays its starting animation once initialised.
class SkeletonGraphic : public Behaviour {
 public:
  std::shared_ptr<SkeletonDataAsset> skeletonDataAsset;
  std::string startingAnimation;
  bool startingLoop = false;

  // None until initialised with a data asset.
  AnimationState* animationState() const { return state_.get(); }
  const SkeletonData* skeletonData() const;
  // Builds the animation state from the data asset (again when `overwrite`)
  // and starts the starting animation on track 0 when one is named.
  void Initialize(bool overwrite);

  void Awake() override { Initialize(false); }
  void Update() override;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<AnimationState> state_;
};

}  // namespace platform::engine
