#include <optional>
#include <stdexcept>
#include <string>

#include "components/model_animation_behaviour.h"
#include "components/utils.h"
#include "components/wrap_components.h"
#include "components/wrap_script_arg.h"
#include "platform/lua/registry.h"

namespace App {

namespace {

using T = ModelAnimationBehaviour;

// The two members that split a text raise on nil instead of taking it as
// an argument error.
const std::string& Required(const std::optional<std::string>& s, const char* member) {
  if (!s) throw NullReferenceError(std::string(member) + " text");
  return *s;
}

// A script function is its own key, so RemoveListener(f) drops what
// AddListener(f) added.
const void* KeyOf(const platform::lua::Function& f) { return f.identity(); }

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
  r.cls<E>("App.OstrelAnimationEvent")
      .summary("The event object of an animation clip notification.")
      .ctor<>()
      .method("AddListener",
              [](E& ev, platform::lua::Function f) {
                if (!f) throw std::runtime_error("listener must be a function");
                const void* key = KeyOf(f);
                ev.AddListener([f = std::move(f)](std::string s) { f.Call<void>(s); }, key);
              })
      .method("RemoveListener", [](E& ev, const platform::lua::Function& f) { ev.RemoveListener(KeyOf(f)); })
      .method("RemoveAllListeners", &E::RemoveAllListeners)
      .method("GetListenerCount", &E::GetListenerCount)
      .method("Invoke", [](const E& ev, std::string s) { ev.Invoke(std::move(s)); });
}

}  // namespace App
