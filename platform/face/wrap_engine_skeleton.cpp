// The skeletal-animation runtime's types for scripts, under "Skeleton".
#include "platform/engine/skeleton.h"
#include "platform/face/wrap_engine.h"
#include "platform/lua/registry.h"

namespace platform::face {

using namespace platform::lua;
using namespace platform::engine;

void WrapEngineSkeleton(Registry& r) {
  r.cls<SkeletonDataAsset>("Skeleton.SkeletonDataAsset")
      .base<Object>()
      .prop("width", [](SkeletonDataAsset& a) { return a.data().width; })
      .prop("height", [](SkeletonDataAsset& a) { return a.data().height; });
  r.cls<TrackEntry>("Skeleton.TrackEntry")
      .base<Object>()
      .prop("TrackIndex", &TrackEntry::trackIndex)
      .prop("Animation", &TrackEntry::animationName)
      .prop("Loop", &TrackEntry::loop)
      .prop("TrackTime", &TrackEntry::trackTime);
  r.cls<SkeletonEvent>("Skeleton.Event")
      .base<Object>()
      .prop("Name", [](SkeletonEvent& e) { return e.data().name; })
      .prop("Time", [](SkeletonEvent& e) { return e.data().time; })
      .prop("Int", [](SkeletonEvent& e) { return e.data().intValue; })
      .prop("Float", [](SkeletonEvent& e) { return e.data().floatValue; })
      .prop("String", [](SkeletonEvent& e) { return e.data().stringValue; });
  r.cls<SkeletonGraphic>("Skeleton.UISkeletonGraphic")
      .base<Behaviour>()
      .ctor<>()
      .component()
      .field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
      .field("startingAnimation", &SkeletonGraphic::startingAnimation)
      .field("startingLoop", &SkeletonGraphic::startingLoop)
      .method("Initialize", &SkeletonGraphic::Initialize);
}

}  // namespace platform::face
