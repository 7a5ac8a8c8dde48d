#pragma once
// Components live on scene objects; behaviours receive the engine's
// lifecycle callbacks, always on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace platform::engine {

class GameObject;
class Transform;
namespace detail {
struct Lifecycle;
struct RoutineState;
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;

  // The owning object; none before it is added and once the object is gone.
  std::shared_ptr<GameObject> gameObject() const { return game_object_.lock(); }
  std::shared_ptr<Transform> transform() const;

  template <class T>
  std::shared_ptr<T> GetComponent() const;
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponents() const;

  // A detached copy for Instantiate (made with MakeObject); none means the
  // component is not copied. The engine copies the base state (enabled).
  virtual std::shared_ptr<Component> Clone() const { return nullptr; }

 private:
  friend class GameObject;
  friend struct detail::Lifecycle;
  std::weak_ptr<GameObject> game_object_;
};

class Behaviour : public Component {
 public:
  using MessageHandler = std::function<void(const std::string&)>;

  Behaviour();
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  // Enabling an awake behaviour on an active object calls OnEnable (and
  // queues Start once); disabling calls OnDisable.
  void set_enabled(bool on);
  bool isActiveAndEnabled() const;

  // Engine callbacks; an error escaping one is reported and the engine goes on.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(std::shared_ptr<GameObject> /*other*/) {}
  virtual void OnTriggerExit(std::shared_ptr<GameObject> /*other*/) {}
  virtual void OnParticleSystemStopped() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}

  // Handlers for engine messages (EngineMessages::Send) by method name.
  void RegisterMessage(std::string method, MessageHandler handler);
  bool HasMessage(const std::string& method) const;
  // Calls the handler; false when there is none.
  bool InvokeMessage(const std::string& method, const std::string& arg);

  // Runs the routine's first step now; later steps in the routine phase.
  // An object that is not active in the hierarchy cannot start routines
  // (error logged, empty handle).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  size_t routineCount() const;

  // Lifecycle state, for diagnostics and layers that drive callbacks.
  bool awake() const { return awake_; }
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend struct detail::Lifecycle;

  bool enabled_ = true;
  bool awake_ = false;       // Awake has run
  bool live_enabled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool start_queued_ = false;
  bool destroy_called_ = false;
  std::map<std::string, std::shared_ptr<MessageHandler>> messages_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

}  // namespace platform::engine

// Transform and GameObject complete the templates above.
#include "platform/engine/transform.h"
