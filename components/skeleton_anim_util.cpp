/*
 * Passes script calls on to the animation state of a skeleton graphic. Live turns a null component
 * into a NullReferenceError, and State builds on it to refuse a component without an animation
 * state. Nothing is cached here, so each call looks that state up afresh. ClearAnimation and
 * HasSkeletonData go through Live alone and so accept a component that lacks it.
 */
#include "components/skeleton_anim_util.h"

#include "components/utils.h"

namespace App {

namespace engine = platform::engine;

namespace {

engine::SkeletonGraphic& Live(const SkeletonAnimUtil::Graphic& sg) {
  if (engine::IsNull(sg)) throw NullReferenceError("sg");
  return *sg;
}

// Members that need the animation state refuse a component without one.
engine::AnimationState& State(const SkeletonAnimUtil::Graphic& sg) {
  auto* s = Live(sg).animationState();
  if (!s) throw NullReferenceError("the animation state of '" + sg->gameObject()->name() + "'");
  return *s;
}

}  // namespace

void SkeletonAnimUtil::SetAnimation(const Graphic& sg, int track, const std::string& name, bool loop) {
  State(sg).SetAnimation(track, name, loop);
}

void SkeletonAnimUtil::SetTimeScale(const Graphic& sg, float scale) { State(sg).timeScale = scale; }

void SkeletonAnimUtil::ClearAnimation(const Graphic& sg) {
  auto* s = Live(sg).animationState();
  // With no animation state there is nothing to clear, so this is no error; startingAnimation then
  // keeps its value.
  if (!s) return;
  s->ClearTracks();
  sg->startingAnimation.clear();
}

bool SkeletonAnimUtil::HasSkeletonData(const Graphic& sg) { return Live(sg).skeletonData() != nullptr; }

engine::Vector2 SkeletonAnimUtil::GetSkeletonSize(const Graphic& sg) {
  // Called for its checks alone: a null component or one without an animation state is refused
  // before sg is dereferenced below.
  State(sg);
  const auto* d = sg->skeletonData();
  if (!d) throw NullReferenceError("the skeleton data of '" + sg->gameObject()->name() + "'");
  return {d->width, d->height};
}

// An empty callback returns before State is reached, so it raises no error even with a null
// component; the other add and remove functions below do the same.
void SkeletonAnimUtil::AddOnStart(const Graphic& sg, const EntryHandler& cb) {
  if (cb) State(sg).Start.Add(cb);
}
void SkeletonAnimUtil::RemoveOnStart(const Graphic& sg, const EntryHandler& cb) {
  if (cb) State(sg).Start.Remove(cb);
}
void SkeletonAnimUtil::AddOnEnd(const Graphic& sg, const EntryHandler& cb) {
  if (cb) State(sg).End.Add(cb);
}
void SkeletonAnimUtil::RemoveOnEnd(const Graphic& sg, const EntryHandler& cb) {
  if (cb) State(sg).End.Remove(cb);
}
void SkeletonAnimUtil::AddOnComplete(const Graphic& sg, const EntryHandler& cb) {
  if (cb) State(sg).Complete.Add(cb);
}
void SkeletonAnimUtil::RemoveOnComplete(const Graphic& sg, const EntryHandler& cb) {
  if (cb) State(sg).Complete.Remove(cb);
}
void SkeletonAnimUtil::AddOnEvent(const Graphic& sg, const EventHandler& cb) {
  if (cb) State(sg).Event.Add(cb);
}
void SkeletonAnimUtil::RemoveOnEvent(const Graphic& sg, const EventHandler& cb) {
  if (cb) State(sg).Event.Remove(cb);
}

}  // namespace App
