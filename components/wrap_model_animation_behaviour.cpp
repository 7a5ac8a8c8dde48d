/*
 * Binds a model's animation component and its clip event object for scripts. Most members are
 * bound by pointer, straight to the component. PlaySoundRandom and PlayEffect go through lambdas
 * instead: these take an optional text, and Required turns a nil into an exception before the
 * component is called.
 */
#include <optional>
#include <string>

#include "components/model_animation_behaviour.h"
#include "components/utils.h"
#include "components/wrap_components.h"
#include "components/wrap_script_arg.h"
#include "platform/face/wrap_ui_event.h"
#include "platform/lua/registry.h"

namespace App {

namespace {

using T = ModelAnimationBehaviour;

// The two members that split a text raise on nil instead of taking it as
// an argument error.
const std::string& Required(const std::optional<std::string>& s, const char* member) {
  // Only a missing value is refused; an empty string passes through. For PlayEffect the exception
  // is built with "PlayEffect text".
  if (!s) throw NullReferenceError(std::string(member) + " text");
  // The result refers into the caller's optional, so it may be used only while that argument
  // lives, as it does during the lambdas' calls.
  return *s;
}

}  // namespace

void WrapModelAnimationBehaviour(platform::lua::Registry& r) {
  r.cls<T>("App.ModelAnimationBehaviour")
      .summary("Scene component that plays a model's animations and tells scripts of clip events.")
      .base<LuaCallbackBehaviour>()
      .ctor<>()
      .component()
      .method("AnimationStartHandler", &T::AnimationStartHandler)
      .method("AnimationCompleteHandler", &T::AnimationCompleteHandler)
      .method("SetAniStart", &T::SetAniStart)
      .method("SetAniComplete", &T::SetAniComplete)
      .method("PlayAni", &T::PlayAni)
      .method("PlayAniChildren", &T::PlayAniChildren)
      .method("ActiveChild", &T::ActiveChild)
      .method("SetTexture", &T::SetTexture)
      .method("PlaySound", &T::PlaySound)
      .method("PlaySoundRandom",
              [](T& m, const std::optional<std::string>& p) { m.PlaySoundRandom(Required(p, "PlaySoundRandom")); })
      .method("PlayEffect", [](T& m, const std::optional<std::string>& p) { m.PlayEffect(Required(p, "PlayEffect")); })
      .method("SetAnimatorController", &T::SetAnimatorController)
      .method("AttachTo", &T::AttachTo)
      .method("SetAttachment", &T::SetAttachment);

  using E = OstrelAnimationEvent;
  // The helper receives the class declaration itself, the same way the scroll view's event class
  // is bound.
  platform::face::WrapUIEventMembers(
      r.cls<E>("App.OstrelAnimationEvent").summary("The event object of an animation clip notification.").ctor<>());
}

}  // namespace App
