#pragma once
// Three one-event components that turn engine notifications into script
// callbacks: a particle system has stopped, a collider entered or left a
// trigger volume. They share one shape: a static get-or-add, RemoveFunc
// (drops every handler), HasBehaviour and RemoveBehaviour.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "components/utils.h"
#include "platform/engine/destroy.h"
#include "platform/lua/delegate.h"

namespace App {

class BehaviourBase : public platform::engine::Behaviour {
 public:
  // The collider that caused a trigger notification (the engine hands its
  // object).
  using TriggerDelegate = platform::lua::Delegate<void(std::shared_ptr<platform::engine::GameObject> collision)>;
  using LifeDelegate = platform::lua::Delegate<void()>;
  using TriggerEvent = platform::lua::Event<std::shared_ptr<platform::engine::GameObject>>;
  using LifeEvent = platform::lua::Event<>;
};

// The statics every family member offers, over its own type T and event.
template <class T>
struct BehaviourStatics {
  // A missing object is the caller's error, as for any member call on null.
  static const std::shared_ptr<platform::engine::GameObject>& Checked(
      const std::shared_ptr<platform::engine::GameObject>& go);

  static std::shared_ptr<T> GetOrAdd(const std::shared_ptr<platform::engine::GameObject>& go) {
    if (auto c = Checked(go)->template GetComponent<T>()) return c;
    return go->template AddComponent<T>();
  }
  static bool RemoveFunc(const std::shared_ptr<platform::engine::GameObject>& go) {
    auto c = Checked(go)->template GetComponent<T>();
    if (!c) return false;
    T::EventOf(*c).Clear();
    return true;
  }
  static bool HasBehaviour(const std::shared_ptr<platform::engine::GameObject>& go) {
    auto c = Checked(go)->template GetComponent<T>();
    return c && !c->destroyed();
  }
  static bool RemoveBehaviour(const std::shared_ptr<platform::engine::GameObject>& go) {
    if (!HasBehaviour(go)) return false;
    platform::engine::Destroy(go->template GetComponent<T>());
    return true;
  }
};


template <class T>
const std::shared_ptr<platform::engine::GameObject>& BehaviourStatics<T>::Checked(
    const std::shared_ptr<platform::engine::GameObject>& go) {
  if (platform::engine::IsNull(go)) throw NullReferenceError("go");
  return go;
}

class ParticleStopedBehaviour : public BehaviourBase, public BehaviourStatics<ParticleStopedBehaviour> {
 public:
  LifeEvent onStoped;

  static std::shared_ptr<ParticleStopedBehaviour> GetLife(const std::shared_ptr<platform::engine::GameObject>& go) {
    return GetOrAdd(go);
  }
  static LifeEvent& EventOf(ParticleStopedBehaviour& b) { return b.onStoped; }
  void OnParticleSystemStopped() override { onStoped.Invoke(); }
};

class TriggerEnterBehaviour : public BehaviourBase, public BehaviourStatics<TriggerEnterBehaviour> {
 public:
  TriggerEvent onTriggerEnter;

  static std::shared_ptr<TriggerEnterBehaviour> GetTrigger(const std::shared_ptr<platform::engine::GameObject>& go) {
    return GetOrAdd(go);
  }
  static TriggerEvent& EventOf(TriggerEnterBehaviour& b) { return b.onTriggerEnter; }
  void OnTriggerEnter(std::shared_ptr<platform::engine::GameObject> other) override { onTriggerEnter.Invoke(other); }
};

class TriggerExitBehaviour : public BehaviourBase, public BehaviourStatics<TriggerExitBehaviour> {
 public:
  TriggerEvent onTriggerExit;

  static std::shared_ptr<TriggerExitBehaviour> GetTrigger(const std::shared_ptr<platform::engine::GameObject>& go) {
    return GetOrAdd(go);
  }
  static TriggerEvent& EventOf(TriggerExitBehaviour& b) { return b.onTriggerExit; }
  void OnTriggerExit(std::shared_ptr<platform::engine::GameObject> other) override { onTriggerExit.Invoke(other); }
};

}  // namespace App
