#include "components/ani_events.h"

#include "components/utils.h"
#include "platform/engine/game_object.h"

namespace App {

using platform::engine::Animation;
using platform::engine::AnimationEvent;

void AniEventsLoader::LoadEvents() {
  if (platform::engine::IsNull(eventsObject)) return;
  auto anim = gameObject()->GetComponent<Animation>();
  if (!anim) return;
  if (!eventsObject->allEvents) throw NullReferenceError("allEvents of '" + eventsObject->name() + "'");
  const auto& records = *eventsObject->allEvents;
  // Every named clip first loses all its events, so two records of one clip
  // leave exactly those two.
  for (const auto& r : records)
    if (auto clip = anim->GetClip(r.aniName)) clip->SetEvents({});
  for (const auto& r : records) {
    auto clip = anim->GetClip(r.aniName);
    if (!clip) continue;
    AnimationEvent e;
    e.time = r.time;
    e.functionName = r.functionName;
    e.stringParameter = r.stringParameter;
    e.floatParameter = r.floatParameter;
    e.intParameter = r.intParameter;
    e.objectReferenceParameter = r.objectReferenceParameter;
    clip->AddEvent(std::move(e));
  }
}

}  // namespace App
