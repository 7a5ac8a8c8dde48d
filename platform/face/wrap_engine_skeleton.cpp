// The skeletal-animation runtime's types for scripts, under "Skeleton".
#include "platform/engine/skeleton.h"
#include "platform/face/wrap_engine.h"
#include "platform/lua/registry.h"

namespace platform::face {

using namespace platform::lua;
using namespace platform::engine;

void WrapEngineSkeleton(Registry& r) {
  r.cls<SkeletonDataAsset>("Skeleton.SkeletonDataAsset")
      .summary("A skeleton data asset: the skeleton and its animations.")
      .base<Object>()
      .prop("width", [](SkeletonDataAsset& a) { return a.data().width; })
      .prop("height", [](SkeletonDataAsset& a) { return a.data().height; });
  r.cls<TrackEntry>("Skeleton.TrackEntry")
      .summary("One animation playing on a track of a skeleton.")
      .base<Object>()
      .prop("TrackIndex", &TrackEntry::trackIndex)
      .prop("Animation", &TrackEntry::animationName)
      .prop("Loop", &TrackEntry::loop)
      .prop("TrackTime", &TrackEntry::trackTime);
  r.cls<SkeletonEvent>("Skeleton.Event")
      .summary("A notification of a skeletal animation: name, time and values.")
      .base<Object>()
      .prop("Name", [](SkeletonEvent& e) { return e.data().name; })
      .prop("Time", [](SkeletonEvent& e) { return e.data().time; })
      .prop("Int", [](SkeletonEvent& e) { return e.data().intValue; })
      .prop("Float", [](SkeletonEvent& e) { return e.data().floatValue; })
      .prop("String", [](SkeletonEvent& e) { return e.data().stringValue; });
  r.cls<SkeletonGraphic>("Skeleton.UISkeletonGraphic")
      .summary("A UI component that shows and animates a skeleton.")
      .base<Behaviour>()
      .ctor<>()
      .component()
      .field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
      .field("startingAnimation", &SkeletonGraphic::startingAnimation)
      .field("startingLoop", &SkeletonGraphic::startingLoop)
      .method("Initialize", &SkeletonGraphic::Initialize);
}

}  // namespace platform::face
