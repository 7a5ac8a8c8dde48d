/*
 * Reads clips and controllers from JSON, advances their playback and delivers the events that fall
 * due. Each sample visits the enabled components, moves a playback's time while collecting events,
 * and only then sends them by name to the behaviours on the same game object. That order matters
 * because a handler may start, stop or remove what is being played. One component plays named
 * states with their own wrap modes; the other takes its states from a controller, where a state is
 * named after its clip.
 */
#include "platform/engine/animation.h"

#include <algorithm>
#include <set>

#include "platform/engine/asset_json.h"
#include "platform/engine/error.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace platform::engine {

namespace {

const std::pair<WrapMode, const char*> kWrapNames[] = {
    {WrapMode::Default, "Default"},
    {WrapMode::Once, "Once"},
    {WrapMode::Loop, "Loop"},
    {WrapMode::PingPong, "PingPong"},
    {WrapMode::ClampForever, "ClampForever"},
};

// A looping clip that is very short against the frame still ends after this
// many cycles in one sample.
constexpr int kMaxCyclesPerSample = 1000;

}  // namespace

std::string_view WrapModeName(WrapMode m) {
  // A mode missing from the table reads as "Default".
  for (auto& [mode, name] : kWrapNames)
    if (mode == m) return name;
  return "Default";
}

std::optional<WrapMode> ParseWrapMode(std::string_view name) {
  // Accepted on input but absent from the table, so WrapModeName does not return it. Matching is
  // exact, including case, and an unknown name gives none so that ReadClip can report it.
  if (name == "Clamp") return WrapMode::Clamp;
  for (auto& [mode, n] : kWrapNames)
    if (name == n) return mode;
  return std::nullopt;
}

// --- AnimationClip ---------------------------------------------------------

AnimationClip::AnimationClip(std::string path, std::string bytes, Data data)
    : Asset("AnimationClip", std::move(path), std::move(bytes)),
      length_(data.length < 0 ? 0 : data.length),
      wrap_mode_(data.wrapMode),
      legacy_(data.legacy),
      events_(std::move(data.events)) {
  // An empty name in the data leaves the one the base class holds.
  if (!data.name.empty()) set_name(std::move(data.name));
}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, WrapMode wrapMode) {
  Data d;
  d.name = std::move(name);
  d.length = length;
  d.wrapMode = wrapMode;
  return FromData(std::move(d));
}

std::shared_ptr<AnimationClip> AnimationClip::FromData(Data data) {
  // Copied before data is moved away, then set afterwards even when empty, unlike in the
  // constructor.
  std::string name = data.name;
  auto clip = MakeObject<AnimationClip>("", "", std::move(data));
  clip->set_name(std::move(name));
  return clip;
}

// Shared by single clips and controller clips. On failure it sets error, and out may be partly
// filled, so callers drop it.
bool asset_json::ReadClip(const Value& v, AnimationClipData& out, std::string& error) {
  if (!v.IsObject()) {
    error = "a clip must be an object";
    return false;
  }
  static const char* const keys[] = {"name", "length", "wrapMode", "legacy", "events", nullptr};
  if (!OnlyKeys(v, keys, "a clip", error)) return false;
  std::string wrap;
  if (!GetString(v, "name", out.name, error) || !GetNumber(v, "length", out.length, error) ||
      !GetString(v, "wrapMode", wrap, error) || !GetBool(v, "legacy", out.legacy, error))
    return false;
  if (out.length < 0) {
    error = "\"length\" must not be negative";
    return false;
  }
  // An empty text leaves the mode that the caller's data already had.
  if (!wrap.empty()) {
    auto m = ParseWrapMode(wrap);
    if (!m) {
      error = "unknown wrap mode \"" + wrap + "\"";
      return false;
    }
    out.wrapMode = *m;
  }
  auto ev = v.FindMember("events");
  // A clip without an event list is valid.
  if (ev == v.MemberEnd()) return true;
  if (!ev->value.IsArray()) {
    error = "\"events\" must be a list";
    return false;
  }
  static const char* const event_keys[] = {"time",           "functionName", "stringParameter",
                                           "floatParameter", "intParameter", nullptr};
  for (auto& e : ev->value.GetArray()) {
    if (!e.IsObject()) {
      error = "an event must be an object";
      return false;
    }
    if (!OnlyKeys(e, event_keys, "an event", error)) return false;
    AnimationEvent a;
    if (!GetNumber(e, "time", a.time, error) || !GetString(e, "functionName", a.functionName, error) ||
        !GetString(e, "stringParameter", a.stringParameter, error) ||
        !GetNumber(e, "floatParameter", a.floatParameter, error) || !GetInt(e, "intParameter", a.intParameter, error))
      return false;
    if (a.functionName.empty()) {
      error = "an event needs a \"functionName\"";
      return false;
    }
    // Only the lower limit is checked; playback collects up to the clip's length, so an event
    // later than that does not fire.
    if (a.time < 0) {
      error = "an event's \"time\" must not be negative";
      return false;
    }
    out.events.push_back(std::move(a));
  }
  return true;
}

std::optional<AnimationClip::Data> AnimationClip::Parse(std::string_view json, std::string& error) {
  rapidjson::Document doc;
  if (!asset_json::ParseObject(json, doc, error)) return std::nullopt;
  Data d;
  if (!asset_json::ReadClip(doc, d, error)) return std::nullopt;
  return d;
}

std::shared_ptr<Object> AnimationClip::Make(AssetSource source) {
  std::string error;
  // Parsing must come before the moves below, which take the bytes away. Bytes that do not parse
  // give null.
  auto data = Parse(source.bytes, error);
  if (!data) return nullptr;
  return MakeObject<AnimationClip>(std::move(source.path), std::move(source.bytes), std::move(*data));
}

// --- Playback --------------------------------------------------------------

void ClipPlayback::Start(std::shared_ptr<AnimationClip> c, WrapMode mode) {
  clip = std::move(c);
  wrapMode = mode;
  time = 0;
  // Makes the next Advance include events at exactly time 0, which its window would otherwise
  // leave out.
  fresh = true;
  // Starting with a null clip leaves the playback stopped.
  playing = bool(clip);
}

namespace {

// Events with from < time <= to (from <= time when `withStart`), by time;
// events of equal time keep the clip's order.
void Collect(const AnimationClip& clip, float from, float to, bool withStart, std::vector<AnimationEvent>& out) {
  // Only what this call adds is sorted. Advance appends one cycle after another, and sorting the
  // whole list would mix events of different cycles.
  size_t first = out.size();
  for (auto& e : clip.events())
    if ((withStart ? e.time >= from : e.time > from) && e.time <= to) out.push_back(e);
  std::stable_sort(out.begin() + long(first), out.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace

// Moves the time and appends the due events to fired without calling a handler; the caller sends
// them afterwards. A negative dt counts as 0.
void ClipPlayback::Advance(float dt, std::vector<AnimationEvent>& fired) {
  if (!playing || !clip) return;
  if (dt < 0) dt = 0;
  const float length = clip->length();
  float from = time;
  float to = time + dt;
  bool start = fresh;
  fresh = false;
  if (wrapMode == WrapMode::Loop && length > 0) {
    // With length 1, time 0.75 and dt 0.5, to is 1.25: the first pass collects after 0.75 up to 1,
    // then to becomes 0.25 and the call below collects 0 to 0.25 with both ends.
    for (int cycle = 0; to >= length && cycle < kMaxCyclesPerSample; ++cycle) {
      Collect(*clip, from, length, start, fired);  // the end of this cycle...
      to -= length;
      from = 0;
      start = true;  // ...then the start of the next
    }
    // Reached above the length only when the cycle limit stopped the loop; the rest of the time is
    // dropped so that time stays below length.
    if (to >= length) to = 0;
    Collect(*clip, from, to, start, fired);
    time = to;
    return;
  }
  if (wrapMode == WrapMode::Loop) {  // a looping clip of length 0 fires its events once a sample
    Collect(*clip, 0, 0, true, fired);
    return;
  }
  if (to >= length) {
    // The start flag lets a clip of length 0 fire its events on its first sample, where from
    // already equals length. A clip held at its end adds nothing more.
    if (from < length || start) Collect(*clip, from, length, start, fired);
    time = length;
    // ClampForever keeps playing with time at the end; other modes stop and rewind. A clip of
    // length 2 at 1.9 with dt 0.3 is then held at 2, or stopped at 0.
    if (wrapMode != WrapMode::ClampForever) {
      playing = false;
      time = 0;
    }
    return;
  }
  Collect(*clip, from, to, start, fired);
  time = to;
}

void SendClipEvent(GameObject& go, const AnimationClip& clip, const AnimationEvent& e) {
  bool handled = false;
  for (auto& c : go.components()) {
    auto b = std::dynamic_pointer_cast<Behaviour>(c);
    if (!b || b->destroyed() || !b->HasMessage(e.functionName)) continue;
    // Set before the call, so a handler that fails is not reported as a missing receiver.
    handled = true;
    Guarded([&] { b->InvokeMessage(e.functionName, e.stringParameter); });
  }
  if (!handled)
    Log::Error("AnimationEvent '" + e.functionName + "' on animation '" + clip.name() + "' on object '" + go.name() +
               "' has no receiver");
}

namespace {

void Fire(Behaviour& owner, const std::shared_ptr<AnimationClip>& clip, const std::vector<AnimationEvent>& fired) {
  if (fired.empty() || !clip) return;
  auto go = owner.gameObject();
  for (auto& e : fired) {
    // Tested before each event, because the handler of an earlier one can destroy the owner or its
    // object; the remaining events are then dropped.
    if (!go || go->destroyed() || owner.destroyed()) return;
    SendClipEvent(*go, *clip, e);
  }
}

WrapMode Resolve(WrapMode state, const AnimationClip& clip) {
  // The state's mode wins over the clip's unless it is Default, and Default on both sides means
  // Once. Playback therefore does not receive Default or PingPong from here.
  WrapMode m = state != WrapMode::Default ? state : clip.wrapMode();
  if (m == WrapMode::PingPong) return WrapMode::Loop;  // events fire as for a loop
  if (m == WrapMode::Default) return WrapMode::Once;
  return m;
}

}  // namespace

// --- Animation -------------------------------------------------------------

Animation::State* Animation::Find(std::string_view name) {
  // The pointer goes into states_, so it is valid only until a state is added or removed.
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const Animation::State* Animation::Find(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animation::set_wrapMode(WrapMode m) {
  wrap_mode_ = m;
  for (auto& s : states_) {
    s.wrapMode = m;
    // A running state changes mode at once without restarting; a stopped one resolves its mode at
    // the next Play. Passing Default hands the choice back to each clip.
    if (s.playback.playing && s.playback.clip) s.playback.wrapMode = Resolve(m, *s.playback.clip);
  }
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  if (!clip) return;
  if (auto* s = Find(name)) {
    // Replacing the clip of an existing name stops that state and rewinds it but keeps its wrap
    // mode. It also keeps names unique, which Find relies on.
    s->playback = {};
    s->playback.clip = std::move(clip);
    return;
  }
  State s;
  s.name = name;
  s.wrapMode = wrap_mode_;
  s.playback.clip = std::move(clip);
  states_.push_back(std::move(s));
}

void Animation::RemoveClip(const std::string& name) {
  std::erase_if(states_, [&](const State& s) { return s.name == name; });
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
  auto* s = Find(name);
  return s ? s->playback.clip : nullptr;
}

std::vector<std::string> Animation::clipNames() const {
  std::vector<std::string> out;
  for (auto& s : states_) out.push_back(s.name);
  return out;
}

bool Animation::Play(const std::string& name) {
  auto* s = Find(name);
  // Returns before the others are stopped, so a failed call leaves the current state playing.
  if (!s || IsNull(s->playback.clip)) return false;
  // Only one state plays at a time; playing the current one again restarts it from 0.
  for (auto& o : states_) o.playback.playing = false;
  auto clip = s->playback.clip;
  s->playback.Start(clip, Resolve(s->wrapMode, *clip));
  return true;
}

bool Animation::Play() {
  if (!clip_) return false;
  // Looks for the clip itself, since it may be listed under another name. Otherwise it is added
  // under its own name, replacing a state already called that.
  for (auto& s : states_)
    if (s.playback.clip == clip_) return Play(s.name);
  AddClip(clip_, clip_->name());
  return Play(clip_->name());
}

void Animation::Stop() {
  for (auto& s : states_) {
    s.playback.playing = false;
    s.playback.time = 0;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playback.playing; });
}

bool Animation::IsPlaying(std::string_view name) const {
  auto* s = Find(name);
  return s && s->playback.playing;
}

float Animation::StateTime(std::string_view name) const {
  auto* s = Find(name);
  // A stopped state and an unknown name both give 0.
  return s && s->playback.playing ? s->playback.time : 0.0f;
}

void Animation::Awake() {
  if (play_automatically_ && clip_) Play();
}

void Animation::Sample(float dt) {
  // Goes by index and reads the size anew each round, because a handler may add or remove states
  // and invalidate iterators. The clip is held in a local for the same reason, so it outlives its
  // state.
  for (size_t i = 0; i < states_.size(); ++i) {
    if (!states_[i].playback.playing) continue;
    std::vector<AnimationEvent> fired;
    auto clip = states_[i].playback.clip;
    states_[i].playback.Advance(dt, fired);
    Fire(*this, clip, fired);  // may change states_
  }
}

std::shared_ptr<Component> Animation::Clone() const {
  auto c = MakeObject<Animation>();
  c->clip_ = clip_;
  c->play_automatically_ = play_automatically_;
  c->wrap_mode_ = wrap_mode_;
  // Copies names, modes and shared clips but not time or the playing flag, so the copy starts
  // stopped.
  for (auto& s : states_) {
    State copy;
    copy.name = s.name;
    copy.wrapMode = s.wrapMode;
    copy.playback.clip = s.playback.clip;
    c->states_.push_back(std::move(copy));
  }
  return c;
}

// --- AnimatorController ----------------------------------------------------

AnimatorController::AnimatorController(std::string path, std::string bytes, Data data)
    : Asset("AnimatorController", std::move(path), std::move(bytes)),
      clips_(std::move(data.clips)),
      default_state_(std::move(data.defaultState)) {}

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name, Data data) {
  auto c = MakeObject<AnimatorController>("", "", std::move(data));
  c->set_name(std::move(name));
  return c;
}

std::shared_ptr<AnimationClip> AnimatorController::StateClip(std::string_view state) const {
  // Takes the first match and skips null entries; Parse ensures unique names, while Create takes
  // its data as given.
  for (auto& c : clips_)
    if (c && c->name() == state) return c;
  return nullptr;
}

std::optional<AnimatorController::Data> AnimatorController::Parse(std::string_view json, std::string& error) {
  rapidjson::Document doc;
  if (!asset_json::ParseObject(json, doc, error)) return std::nullopt;
  static const char* const keys[] = {"clips", "defaultState", nullptr};
  if (!asset_json::OnlyKeys(doc, keys, "", error)) return std::nullopt;
  Data d;
  if (!asset_json::GetString(doc, "defaultState", d.defaultState, error)) return std::nullopt;
  auto clips = doc.FindMember("clips");
  if (clips == doc.MemberEnd() || !clips->value.IsArray()) {
    error = "\"clips\" must be a list";
    return std::nullopt;
  }
  std::set<std::string> names;
  for (auto& v : clips->value.GetArray()) {
    AnimationClipData c;
    // Set before ReadClip, which can still overwrite it from the JSON.
    c.legacy = false;
    if (!asset_json::ReadClip(v, c, error)) return std::nullopt;
    // The name doubles as the state name, so it can be neither empty nor repeated.
    if (c.name.empty()) {
      error = "a controller's clip needs a \"name\"";
      return std::nullopt;
    }
    if (!names.insert(c.name).second) {
      error = "clip \"" + c.name + "\" is listed twice";
      return std::nullopt;
    }
    d.clips.push_back(AnimationClip::FromData(std::move(c)));
  }
  // Checked after the loop, when all names are known. An empty default is allowed; the animator
  // then begins with the first clip.
  if (!d.defaultState.empty() && !names.count(d.defaultState)) {
    error = "\"defaultState\" names no clip of the controller";
    return std::nullopt;
  }
  return d;
}

std::shared_ptr<Object> AnimatorController::Make(AssetSource source) {
  std::string error;
  auto data = Parse(source.bytes, error);
  if (!data) return nullptr;
  return MakeObject<AnimatorController>(std::move(source.path), std::move(source.bytes), std::move(*data));
}

// --- Animator --------------------------------------------------------------

void Animator::set_runtimeAnimatorController(std::shared_ptr<AnimatorController> c) {
  controller_ = std::move(c);
  // Cleared first, so setting the same controller again restarts it and a null one leaves nothing
  // playing.
  state_.clear();
  playback_ = {};
  if (!controller_) return;
  // With clips "idle" and "run" and no default state, "idle" is entered.
  std::string first = controller_->defaultState();
  if (first.empty() && !controller_->animationClips().empty() && controller_->animationClips().front())
    first = controller_->animationClips().front()->name();
  if (!first.empty()) Enter(first);
}

void Animator::Enter(const std::string& state) {
  auto clip = controller_ ? controller_->StateClip(state) : nullptr;
  // An unknown state is only logged; the current state and its playback go on.
  if (!clip) {
    Log::Warning("Animator has no state '" + state + "'");
    return;
  }
  WrapMode m = clip->wrapMode();
  state_ = state;
  // Controller states hold their last frame unless the clip loops.
  playback_.Start(clip, m == WrapMode::Loop || m == WrapMode::PingPong ? WrapMode::Loop : WrapMode::ClampForever);
}

void Animator::Play(const std::string& stateName) { Enter(stateName); }

void Animator::OnEnable() {
  // Covers an animator that has a controller but no state yet, such as one made by Clone. One that
  // already has a state keeps its place when enabled again.
  if (controller_ && state_.empty()) set_runtimeAnimatorController(controller_);
}

void Animator::Sample(float dt) {
  if (!playback_.playing) return;
  std::vector<AnimationEvent> fired;
  // Held in a local because a handler may call Play and replace the playback while events are
  // still being sent.
  auto clip = playback_.clip;
  // Speed scales the step: dt 0.1 at speed 2 advances 0.2. A negative speed holds the time, as
  // Advance takes a negative step as 0.
  playback_.Advance(dt * speed_, fired);
  Fire(*this, clip, fired);
}

std::shared_ptr<Component> Animator::Clone() const {
  auto c = MakeObject<Animator>();
  c->controller_ = controller_;
  c->speed_ = speed_;
  return c;
}

struct AnimationSampler {
  static void Run(float dt) {
    for (auto& b : Object::FindObjectsOfType<Behaviour>()) {
      // Tested at each component's turn, since handlers run earlier in the same pass may have
      // destroyed or disabled it.
      if (b->destroyed() || !b->isActiveAndEnabled()) continue;
      if (auto* a = dynamic_cast<Animation*>(b.get()))
        Guarded([&] { a->Sample(dt); });
      else if (auto* m = dynamic_cast<Animator*>(b.get()))
        Guarded([&] { m->Sample(dt); });
    }
  }
};

namespace detail {
void SampleAnimations(float dt) { AnimationSampler::Run(dt); }
}  // namespace detail

}  // namespace platform::engine
