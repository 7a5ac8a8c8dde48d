// Faces of clips, clip events, the legacy Animation and the Animator.
#include <memory>
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/prefab.h"
#include "platform/face/wrap_engine.h"

namespace platform::face {

using namespace platform::lua;

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::WrapMode;

}  // namespace

void WrapEngineAnimation(Registry& r) {
  r.enumeration<WrapMode>("OstrelEngine.WrapMode")
      .summary("How an animation goes on past its end.")
      .value("Default", WrapMode::Default)
      .value("Once", WrapMode::Once)
      .value("Clamp", WrapMode::Clamp)
      .value("Loop", WrapMode::Loop)
      .value("PingPong", WrapMode::PingPong)
      .value("ClampForever", WrapMode::ClampForever);

  r.cls<AnimationEvent>("OstrelEngine.AnimationEvent")
      .summary("A named notification at a time of an animation clip.")
      .constructor([] { return AnimationEvent(); })
      .field("time", &AnimationEvent::time)
      .field("functionName", &AnimationEvent::functionName)
      .field("stringParameter", &AnimationEvent::stringParameter)
      .field("floatParameter", &AnimationEvent::floatParameter)
      .field("intParameter", &AnimationEvent::intParameter);

  r.cls<AnimationClip>("OstrelEngine.AnimationClip")
      .summary("An animation clip asset.")
      .base<engine::Object>()
      .prop("length", &AnimationClip::length)
      .prop("wrapMode", &AnimationClip::wrapMode, &AnimationClip::set_wrapMode)
      .prop("legacy", &AnimationClip::legacy, &AnimationClip::set_legacy)
      .prop(
          "events", [](const AnimationClip& c) { return c.events(); },
          [](AnimationClip& c, std::vector<AnimationEvent> list) { c.SetEvents(std::move(list)); })
      .method("AddEvent", &AnimationClip::AddEvent);

  r.cls<Animation>("OstrelEngine.Animation")
      .summary("Plays animation clips on a scene object.")
      .base<engine::Behaviour>()
      .component()
      .prop("clip", &Animation::clip, &Animation::set_clip)
      .prop("playAutomatically", &Animation::playAutomatically, &Animation::set_playAutomatically)
      .prop("wrapMode", &Animation::wrapMode, &Animation::set_wrapMode)
      .prop("isPlaying", &Animation::isPlaying)
      .method(
          "Play", [](Animation& a) { return a.Play(); }, [](Animation& a, std::string name) { return a.Play(name); })
      .method("Stop", &Animation::Stop)
      .method("IsPlaying", [](const Animation& a, std::string name) { return a.IsPlaying(name); })
      .method("GetClip", [](const Animation& a, std::string name) { return a.GetClip(name); })
      .method("AddClip", &Animation::AddClip)
      .method("RemoveClip", &Animation::RemoveClip)
      .method("GetClipCount", &Animation::GetClipCount);

  r.cls<AnimatorController>("OstrelEngine.RuntimeAnimatorController")
      .summary("An animator controller asset and its clips.")
      .base<engine::Object>()
      .prop("animationClips", [](const AnimatorController& c) { return c.animationClips(); });

  r.cls<Animator>("OstrelEngine.Animator")
      .summary("Plays the states of an animator controller.")
      .base<engine::Behaviour>()
      .component()
      .prop("runtimeAnimatorController", &Animator::runtimeAnimatorController, &Animator::set_runtimeAnimatorController)
      .prop("speed", &Animator::speed, &Animator::set_speed)
      .method("Play", &Animator::Play);

  r.cls<engine::PrefabAsset>("OstrelEngine.PrefabAsset")
      .summary("A prefab asset: a template scene object to instantiate.")
      .base<engine::Object>();
}

}  // namespace platform::face
