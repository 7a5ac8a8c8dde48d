/*
 * Turns skeleton JSON into checked data and plays its animations on numbered tracks. Parse rejects
 * bad input up front, so playback can rely on unique names and on sorted event times that lie
 * within the duration. SetAnimation puts an entry on a track, and each Update advances the entries
 * and raises Start, Event and Complete as time passes, while End comes from replacing or clearing.
 * Handlers run in the middle of these operations and may change the tracks, so the code checks
 * again that an entry is still current after calling out.
 */
#include "platform/engine/skeleton.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/asset_json.h"
#include "platform/engine/time.h"

namespace platform::engine {

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

SkeletonDataAsset::SkeletonDataAsset(std::string path, std::string bytes, SkeletonData data)
    : Asset("SkeletonDataAsset", std::move(path), std::move(bytes)), data_(std::move(data)) {}

// Stops at the first problem, leaving its description in `error` and returning nothing, so a
// caller never sees a half-filled skeleton.
std::optional<SkeletonData> SkeletonDataAsset::Parse(std::string_view json, std::string& error) {
  namespace aj = asset_json;
  rapidjson::Document doc;
  if (!aj::ParseObject(json, doc, error)) return std::nullopt;
  static const char* const keys[] = {"width", "height", "animations", nullptr};
  if (!aj::OnlyKeys(doc, keys, "", error)) return std::nullopt;
  SkeletonData d;
  if (!aj::GetNumber(doc, "width", d.width, error) || !aj::GetNumber(doc, "height", d.height, error))
    return std::nullopt;
  // Asking for the valid range and negating it also rejects NaN, for which every comparison is
  // false; `width < 0` would let it through.
  if (!(d.width >= 0 && d.height >= 0 && std::isfinite(d.width) && std::isfinite(d.height))) {
    error = "width and height must be finite and not negative";
    return std::nullopt;
  }
  auto anims = doc.FindMember("animations");
  // The animation list is optional: a skeleton without one is valid and simply has nothing to
  // play.
  if (anims == doc.MemberEnd()) return d;
  if (!anims->value.IsArray()) {
    error = "animations: must be a list";
    return std::nullopt;
  }
  for (const auto& a : anims->value.GetArray()) {
    std::string where = "animation " + std::to_string(d.animations.size() + 1);
    if (!a.IsObject()) {
      error = where + ": must be an object";
      return std::nullopt;
    }
    static const char* const akeys[] = {"name", "duration", "events", nullptr};
    if (!aj::OnlyKeys(a, akeys, where, error)) return std::nullopt;
    SkeletonAnimationData ad;
    if (!aj::GetString(a, "name", ad.name, error) || !aj::GetNumber(a, "duration", ad.duration, error))
      return std::nullopt;
    if (ad.name.empty() || !(ad.duration >= 0) || !std::isfinite(ad.duration)) {
      error = where + ": needs a name and a finite duration of 0 or more";
      return std::nullopt;
    }
    // FindAnimation returns the first match, so a second animation of the same name could never be
    // reached.
    if (d.FindAnimation(ad.name)) {
      error = where + ": the name \"" + ad.name + "\" is used twice";
      return std::nullopt;
    }
    auto evs = a.FindMember("events");
    if (evs != a.MemberEnd()) {
      if (!evs->value.IsArray()) {
        error = where + ": events must be a list";
        return std::nullopt;
      }
      for (const auto& e : evs->value.GetArray()) {
        std::string ew = where + " event " + std::to_string(ad.events.size() + 1);
        if (!e.IsObject()) {
          error = ew + ": must be an object";
          return std::nullopt;
        }
        static const char* const ekeys[] = {"time", "name", "int", "float", "string", nullptr};
        if (!aj::OnlyKeys(e, ekeys, ew, error)) return std::nullopt;
        SkeletonEventData ed;
        if (!aj::GetNumber(e, "time", ed.time, error) || !aj::GetString(e, "name", ed.name, error) ||
            !aj::GetInt(e, "int", ed.intValue, error) || !aj::GetNumber(e, "float", ed.floatValue, error) ||
            !aj::GetString(e, "string", ed.stringValue, error))
          return std::nullopt;
        if (ed.name.empty() || !(ed.time >= 0 && ed.time <= ad.duration)) {
          error = ew + ": needs a name and a time within the animation";
          return std::nullopt;
        }
        ad.events.push_back(std::move(ed));
      }
      // Events fire in list order, so they must be sorted by time; the stable sort keeps events
      // that share a time in the order of the file.
      std::stable_sort(ad.events.begin(), ad.events.end(),
                       [](const SkeletonEventData& x, const SkeletonEventData& y) { return x.time < y.time; });
    }
    d.animations.push_back(std::move(ad));
  }
  return d;
}

// The bytes are parsed before they are moved into the asset. On bad data the result is null and
// the error text is dropped.
std::shared_ptr<Object> SkeletonDataAsset::Make(AssetSource source) {
  std::string error;
  auto data = Parse(source.bytes, error);
  if (!data) return nullptr;
  return MakeObject<SkeletonDataAsset>(std::move(source.path), std::move(source.bytes), std::move(*data));
}

SkeletonEvent::SkeletonEvent(const SkeletonEventData& d) : Object(d.name), data_(d) {}

TrackEntry::TrackEntry(int track, const SkeletonAnimationData& animation, bool loop)
    : Object(animation.name), track_(track), animation_(animation), loop_(loop) {}

// Both checks come before any change, so a call that throws leaves the track playing as it was.
AnimationState::EntryPtr AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  if (track < 0 || track > kMaxTrack)
    throw std::out_of_range("track index " + std::to_string(track) + " is outside 0.." + std::to_string(kMaxTrack));
  const SkeletonAnimationData* a = data_ ? data_->FindAnimation(name) : nullptr;
  if (!a) throw std::invalid_argument("Animation not found: " + name);
  auto entry = MakeObject<TrackEntry>(track, *a, loop);
  EntryPtr old;
  if (auto it = tracks_.find(track); it != tracks_.end()) old = it->second;
  tracks_[track] = entry;
  // Raised once the new entry is in place, so a handler that calls GetCurrent sees the
  // replacement. A handler may itself set this track, in which case the returned entry is no
  // longer the current one.
  if (old) End.Invoke(old);
  return entry;
}

void AnimationState::ClearTracks() {
  // Tracks are emptied before any End handler runs, so an entry that a handler sets survives the
  // clearing.
  auto tracks = std::move(tracks_);
  tracks_.clear();
  for (auto& [_, e] : tracks) End.Invoke(e);
}

AnimationState::EntryPtr AnimationState::GetCurrent(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : it->second;
}

void AnimationState::Update(float dt) {
  float step = dt * timeScale;
  // A negative, NaN or infinite step counts as zero: time never runs backwards, and a bad value
  // never reaches an entry's clock.
  if (!(step >= 0) || !std::isfinite(step)) step = 0;
  // A snapshot: handlers may set or clear tracks while this runs.
  std::vector<EntryPtr> entries;
  for (auto& [_, e] : tracks_) entries.push_back(e);
  for (auto& e : entries) {
    // An earlier handler in this update may have replaced or cleared this entry.
    if (GetCurrent(e->track_) != e) continue;
    if (!e->started_) {
      e->started_ = true;
      Start.Invoke(e);
      if (GetCurrent(e->track_) != e) continue;
    }
    if (step == 0) continue;  // a frozen state fires nothing
    const float d = e->animation_.duration;
    // Fires events in (lo, hi], so one lying exactly on a step boundary fires once, in the step
    // that reaches it. At the start of a cycle the range is [lo, hi], or an event at time 0 would
    // never fire.
    auto fire = [&](float lo, float hi) {
      for (const auto& ev : e->animation_.events)
        if ((e->cycleStart_ ? ev.time >= lo : ev.time > lo) && ev.time <= hi)
          Event.Invoke(e, MakeObject<SkeletonEvent>(ev));
      e->cycleStart_ = false;
    };
    float from = e->time_;
    // Set before any event fires, so handlers read the time at the end of the step. It is not
    // wrapped for loops: it keeps growing across cycles.
    e->time_ = from + step;
    // A finished entry stays on its track, its time still advancing, until it is replaced or
    // cleared.
    if (e->completed_) continue;
    // A looping animation of zero length is handled here too, since fmod by zero gives NaN. It
    // completes on every update with a nonzero step.
    if (!e->loop_ || d <= 0) {
      fire(from, std::min(from + step, d));
      if (from + step >= d) {
        e->completed_ = !e->loop_;
        Complete.Invoke(e);
      }
      continue;
    }
    // Looping: each cycle passed fires its events, then completes; bounded so
    // a huge step cannot spin.
    float pos = std::fmod(from, d);
    float left = step;
    // With d = 1, pos = 0.75 and a step of 1.5, the first pass fires (0.75, 1] and leaves 1.25,
    // the second fires [0, 1] and leaves 0.25, and the call after the loop fires [0, 0.25].
    // Complete is raised twice.
    for (int cycle = 0; cycle < kMaxCyclesPerUpdate && pos + left >= d; ++cycle) {
      fire(pos, d);
      Complete.Invoke(e);
      if (GetCurrent(e->track_) != e) break;
      left -= d - pos;
      pos = 0;
      e->cycleStart_ = true;
    }
    // When the loop stopped at its cycle limit, pos + left is still at least d, so the rest of the
    // step fires nothing.
    if (GetCurrent(e->track_) == e && left > 0 && pos + left < d) fire(pos, pos + left);
  }
}

const SkeletonData* SkeletonGraphic::skeletonData() const {
  return IsNull(skeletonDataAsset) ? nullptr : &skeletonDataAsset->data();
}

// Rebuilding drops the old state without raising End, and handlers attached to that state go with
// it. A starting animation the skeleton lacks makes SetAnimation throw.
void SkeletonGraphic::Initialize(bool overwrite) {
  if (state_ && !overwrite) return;
  state_.reset();
  data_.reset();
  if (IsNull(skeletonDataAsset)) return;
  // The state shares ownership of a copy, so it does not depend on the asset staying alive.
  data_ = std::make_shared<const SkeletonData>(skeletonDataAsset->data());
  state_ = std::make_unique<AnimationState>(data_);
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonGraphic::Update() {
  if (state_) state_->Update(Time::deltaTime());
}

}  // namespace platform::engine
