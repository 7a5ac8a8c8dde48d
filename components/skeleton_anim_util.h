#pragma once
// Static functions through which scripts drive a skeleton shown in the UI:
// play on a track, time scale, clear, the skeleton's size and the start,
// end, complete and event notifications. Main thread only.
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/skeleton.h"

namespace App {

class SkeletonAnimUtil {
 public:
  using Graphic = std::shared_ptr<platform::engine::SkeletonGraphic>;
  using EntryHandler = platform::lua::Delegate<void(std::shared_ptr<platform::engine::TrackEntry>)>;
  using EventHandler = platform::lua::Delegate<void(std::shared_ptr<platform::engine::TrackEntry>,
                                                    std::shared_ptr<platform::engine::SkeletonEvent>)>;

  static void SetAnimation(const Graphic& sg, int track, const std::string& name, bool loop);
  static void SetTimeScale(const Graphic& sg, float scale);
  static void ClearAnimation(const Graphic& sg);
  static bool HasSkeletonData(const Graphic& sg);
  static platform::engine::Vector2 GetSkeletonSize(const Graphic& sg);
  static void AddOnStart(const Graphic& sg, const EntryHandler& cb);
  static void RemoveOnStart(const Graphic& sg, const EntryHandler& cb);
  static void AddOnEnd(const Graphic& sg, const EntryHandler& cb);
  static void RemoveOnEnd(const Graphic& sg, const EntryHandler& cb);
  static void AddOnComplete(const Graphic& sg, const EntryHandler& cb);
  static void RemoveOnComplete(const Graphic& sg, const EntryHandler& cb);
  static void AddOnEvent(const Graphic& sg, const EventHandler& cb);
  static void RemoveOnEvent(const Graphic& sg, const EventHandler& cb);
};

}  // namespace App
