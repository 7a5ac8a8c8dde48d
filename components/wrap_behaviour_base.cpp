/*
 * Declares to the script registry the callback components for particles and triggers, the types
 * that hold animation clip events, and LuaClass. WrapBehaviourBase registers BehaviourBase and
 * then three components based on it, whose common part goes through WrapFamily. WrapAniEvents
 * registers types that expose only fields, with no methods or events of their own. The strings are
 * the names scripts use, so renaming one breaks the scripts that rely on it.
 */
#include "components/ani_events.h"
#include "components/behaviour_base.h"
#include "components/wrap_components.h"
#include "platform/lua/registry.h"

namespace App {

namespace {
// A T without static RemoveFunc, HasBehaviour and RemoveBehaviour does not compile here, so a new
// component of this family has to offer all three.
template <class T>
void WrapFamily(platform::lua::ClassBuilder<T>& c) {
  c.template base<BehaviourBase>()
      .template ctor<>()
      .component()
      .staticMethod("RemoveFunc", &T::RemoveFunc)
      .staticMethod("HasBehaviour", &T::HasBehaviour)
      .staticMethod("RemoveBehaviour", &T::RemoveBehaviour);
}
}  // namespace

void WrapBehaviourBase(platform::lua::Registry& r) {
  r.cls<BehaviourBase>("App.BehaviourBase")
      .summary("Base of the script callback components of particles and triggers.")
      .base<platform::engine::Behaviour>().ctor<>().component();

  // The builder is kept in a variable because WrapFamily takes it by non-const reference; the
  // getter and event that differ from class to class are added afterwards.
  auto life = r.cls<ParticleStopedBehaviour>("App.ParticleStopedBehaviour")
      .summary("Scene component that calls a script function when its particle system stops.");
  WrapFamily(life);
  life.staticMethod("GetLife", &ParticleStopedBehaviour::GetLife).event("onStoped", &ParticleStopedBehaviour::onStoped);

  auto enter = r.cls<TriggerEnterBehaviour>("App.TriggerEnterBehaviour")
      .summary("Scene component that calls a script function when a collider enters its trigger.");
  WrapFamily(enter);
  enter.staticMethod("GetTrigger", &TriggerEnterBehaviour::GetTrigger)
      .event("onTriggerEnter", &TriggerEnterBehaviour::onTriggerEnter);

  auto exit = r.cls<TriggerExitBehaviour>("App.TriggerExitBehaviour")
      .summary("Scene component that calls a script function when a collider leaves its trigger.");
  WrapFamily(exit);
  exit.staticMethod("GetTrigger", &TriggerExitBehaviour::GetTrigger)
      .event("onTriggerExit", &TriggerExitBehaviour::onTriggerExit);
}

void WrapAniEvents(platform::lua::Registry& r) {
  using E = AniEvents::Event;
  // AniEvents is based on Object and not marked as a component, while AniEventsLoader and LuaClass
  // below are Behaviours that are.
  r.cls<AniEvents>("App.AniEvents")
      .summary("The clip events of a model's animations, kept as data.")
      .base<platform::engine::Object>().ctor<>().field("allEvents", &AniEvents::allEvents);
  r.cls<E>("App.AniEvents.Event")
      .summary("One clip event: the animation, the time and the notification.")
      .ctor<>()
      .field("aniName", &E::aniName)
      .field("time", &E::time)
      .field("functionName", &E::functionName)
      .field("stringParameter", &E::stringParameter)
      .field("floatParameter", &E::floatParameter)
      .field("intParameter", &E::intParameter)
      .field("objectReferenceParameter", &E::objectReferenceParameter);
  r.cls<AniEventsLoader>("App.AniEventsLoader")
      .summary("Scene component that holds the clip events loaded for a model.")
      .base<platform::engine::Behaviour>()
      .ctor<>()
      .component()
      .field("eventsObject", &AniEventsLoader::eventsObject);
  r.cls<LuaClass>("App.LuaClass")
      .summary("Names a script class by package and class name.")
      .base<platform::engine::Behaviour>()
      .ctor<>()
      .component()
      .field("pkg", &LuaClass::pkg)
      .field("cls", &LuaClass::cls)
      .field("param", &LuaClass::param);
}

}  // namespace App
