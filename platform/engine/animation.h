#pragma once
// Animation clips with clip events, the legacy Animation component and the
// Animator with its controller. Only time is animated: what scripts observe
// is which clip plays and which clip events fire (docs/animation.md gives
// the sampling rules).
//
// A clip event names a message (Behaviour::RegisterMessage) that every
// behaviour of the object playing the clip receives with the event's text.
// Clips are shared assets: an event added to a clip reaches every object
// that plays it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/component.h"

namespace platform::engine {

class GameObject;

// The engine's numbering; Clamp is Once.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  std::shared_ptr<Object> objectReferenceParameter{};
  bool operator==(const AnimationEvent&) const = default;
};

struct AnimationClipData {
  std::string name;  // empty: the asset's file name
  float length = 1;
  WrapMode wrapMode = WrapMode::Default;
  bool legacy = true;
  std::vector<AnimationEvent> events;
};

class AnimationClip : public Asset {
 public:
  using Data = AnimationClipData;

  AnimationClip(std::string path, std::string bytes, Data data);
  // A clip made by code.
  static std::shared_ptr<AnimationClip> Create(std::string name, float length, WrapMode wrapMode = WrapMode::Default);

  float length() const { return length_; }
  void set_length(float seconds) { length_ = seconds < 0 ? 0 : seconds; }
  WrapMode wrapMode() const { return wrap_mode_; }
  void set_wrapMode(WrapMode m) { wrap_mode_ = m; }
  bool legacy() const { return legacy_; }
  void set_legacy(bool on) { legacy_ = on; }

  // Events in the order added.
  const std::vector<AnimationEvent>& events() const { return events_; }
  void AddEvent(AnimationEvent e) { events_.push_back(std::move(e)); }
  void SetEvents(std::vector<AnimationEvent> events) { events_ = std::move(events); }

  // The ".anim" format (docs/bundle-format.md).
  static std::optional<Data> Parse(std::string_view json, std::string& error);
  static std::shared_ptr<Object> Make(AssetSource source);
  // A clip object made from read data (controllers and prefabs hold theirs
  // inline).
  static std::shared_ptr<AnimationClip> FromData(Data data);

 private:
  float length_;
  WrapMode wrap_mode_;
  bool legacy_;
  std::vector<AnimationEvent> events_;
};

// Where one clip stands while it plays.
struct ClipPlayback {
  std::shared_ptr<AnimationClip> clip;
  WrapMode wrapMode = WrapMode::Once;  // Once, Loop or ClampForever after resolving
  float time = 0;
  bool fresh = true;  // the next sample includes time 0
  bool playing = false;

  void Start(std::shared_ptr<AnimationClip> c, WrapMode mode);
  // Advances by `dt` seconds of clip time and appends the events passed, in
  // firing order. Stops a Once clip that reached its end.
  void Advance(float dt, std::vector<AnimationEvent>& fired);
};

// Sends one clip event to the object's behaviours; errors are reported and
// a message nobody handles is logged as an error.
void SendClipEvent(GameObject& go, const AnimationClip& clip, const AnimationEvent& e);

// The legacy animation component: clips held under names, one plays at a
// time.
class Animation : public Behaviour {
 public:
  // The clip played by Play() and on wake with playAutomatically.
  std::shared_ptr<AnimationClip> clip() const { return clip_; }
  void set_clip(std::shared_ptr<AnimationClip> c) { clip_ = std::move(c); }
  bool playAutomatically() const { return play_automatically_; }
  void set_playAutomatically(bool on) { play_automatically_ = on; }
  // Setting it sets the wrap mode of every held clip's state.
  WrapMode wrapMode() const { return wrap_mode_; }
  void set_wrapMode(WrapMode m);

  // Holds `clip` under `name` (replacing a clip of that name).
  void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
  void RemoveClip(const std::string& name);
  // The clip held under `name`, whose own name may differ; none if absent.
  std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
  int GetClipCount() const { return int(states_.size()); }
  // Names in the order added.
  std::vector<std::string> clipNames() const;

  // Starts the named clip from its beginning and stops the others; false
  // when no clip has that name.
  bool Play(const std::string& name);
  // The default clip; false without one.
  bool Play();
  void Stop();
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // Clip time of the named state (0 when absent or stopped).
  float StateTime(std::string_view name) const;

  void Awake() override;
  std::shared_ptr<Component> Clone() const override;

 private:
  friend struct AnimationSampler;
  struct State {
    std::string name;
    WrapMode wrapMode = WrapMode::Default;
    ClipPlayback playback;
  };
  State* Find(std::string_view name);
  const State* Find(std::string_view name) const;
  void Sample(float dt);

  std::shared_ptr<AnimationClip> clip_;
  bool play_automatically_ = true;
  WrapMode wrap_mode_ = WrapMode::Default;
  std::vector<State> states_;
};

// A controller: its clips (one state per clip, named as the clip) and the
// state entered first.
class AnimatorController : public Asset {
 public:
  struct Data {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::string defaultState;  // empty: the first clip
  };
  AnimatorController(std::string path, std::string bytes, Data data);
  static std::shared_ptr<AnimatorController> Create(std::string name, Data data);

  // Every clip the controller uses, in its order.
  const std::vector<std::shared_ptr<AnimationClip>>& animationClips() const { return clips_; }
  std::shared_ptr<AnimationClip> StateClip(std::string_view state) const;
  const std::string& defaultState() const { return default_state_; }

  // The ".controller" format (docs/bundle-format.md).
  static std::optional<Data> Parse(std::string_view json, std::string& error);
  static std::shared_ptr<Object> Make(AssetSource source);

 private:
  std::vector<std::shared_ptr<AnimationClip>> clips_;
  std::string default_state_;
};

class Animator : public Behaviour {
 public:
  std::shared_ptr<AnimatorController> runtimeAnimatorController() const { return controller_; }
  // Enters the controller's default state from its start (none: stops).
  void set_runtimeAnimatorController(std::shared_ptr<AnimatorController> c);
  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = s; }

  // Enters the state from its start; an unknown state is logged as a warning.
  void Play(const std::string& stateName);
  // The state playing, or empty.
  const std::string& currentState() const { return state_; }
  float currentTime() const { return playback_.time; }

  void OnEnable() override;
  std::shared_ptr<Component> Clone() const override;

 private:
  friend struct AnimationSampler;
  void Enter(const std::string& state);
  void Sample(float dt);

  std::shared_ptr<AnimatorController> controller_;
  float speed_ = 1;
  std::string state_;
  ClipPlayback playback_;
};

namespace detail {
// Samples every playing Animation and Animator of active, enabled
// behaviours by the game's delta time; called by the player in the
// animation phase.
void SampleAnimations(float dt);
}  // namespace detail

std::string_view WrapModeName(WrapMode m);
std::optional<WrapMode> ParseWrapMode(std::string_view name);

}  // namespace platform::engine
