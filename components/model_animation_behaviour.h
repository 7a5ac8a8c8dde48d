#pragma once
// The component scripts put on an animated model. Clip starts and ends come
// back as its named callbacks (clip name + ".Start" / ".Complete"): on
// creation it adds a start and an end event to every clip of the object's
// animator controller, and SetAniStart / SetAniComplete add them to legacy
// clips. Clips are shared assets, so an event equal to one the clip already
// carries is not added again: N models of one controller still get one
// notification each per start and end. It also plays clips, switches
// parts, sets textures, plays sounds and effects, swaps the controller and
// attaches objects. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "components/lua_callback_behaviour.h"
#include "platform/engine/animation.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_event.h"

namespace App {

class ModelAnimationBehaviour : public LuaCallbackBehaviour {
 public:
  static constexpr const char* kStartHandler = "AnimationStartHandler";
  static constexpr const char* kCompleteHandler = "AnimationCompleteHandler";

  ModelAnimationBehaviour();

  // Registers the animator controller's clip events; an animator without a
  // controller raises an error (the engine logs it).
  void Awake() override;

  void AnimationStartHandler(const std::string& name);
  void AnimationCompleteHandler(const std::string& name);
  void SetAniStart(const std::string& clipName, LuaCallback callback);
  void SetAniComplete(const std::string& clipName, LuaCallback callback);
  // `onComplete` is accepted and not used.
  void PlayAni(bool loop, const std::string& name, const LuaCallback& onComplete);
  void PlayAniChildren(bool loop, const std::string& aniname, const LuaCallback& onComplete);
  void ActiveChild(const std::string& name, bool active);
  void SetTexture(const std::string& childName, const std::string& texturePath);
  void PlaySound(const std::string& name);
  // Names separated by "|"; one is picked with the shared random generator.
  void PlaySoundRandom(const std::string& param);
  // "part|effect resource".
  void PlayEffect(const std::string& param);
  void SetAnimatorController(const std::string& path);
  void AttachTo(const std::string& attachPointName, const std::shared_ptr<platform::engine::GameObject>& dst);
  // Clears the attach point (the target itself excepted) and puts `target`
  // on it. Refused without change when the point lies inside `target`.
  void SetAttachment(const std::string& attachPointName, const std::shared_ptr<platform::engine::GameObject>& target);

 private:
  void RegisterAnimationEvents();
  static void clipRegisterEvents(platform::engine::AnimationClip& clip);
  // Adds `e` unless the clip carries an equal event (time, function, text).
  static void AddEventOnce(platform::engine::AnimationClip& clip, platform::engine::AnimationEvent e);
};

// A serialisable one-text event; nothing in the shell raises it.
class OstrelAnimationEvent : public platform::ui::UIEvent<std::string> {};

}  // namespace App
