#include "platform/engine/component.h"

#include "platform/engine/error.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"

namespace platform::engine {

std::shared_ptr<Transform> Component::transform() const {
  auto go = gameObject();
  return go ? go->transform() : nullptr;
}

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

void Behaviour::set_enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  detail::TouchHierarchy();
  if (destroyed() || destroy_called_) return;
  auto go = gameObject();
  if (!go) return;
  auto self = std::static_pointer_cast<Behaviour>(shared_from_this());
  if (on) {
    if (go->told_active_ && awake_) detail::Lifecycle::ActivateBehaviour(self);
  } else if (live_enabled_) {
    live_enabled_ = false;
    Guarded([&] { OnDisable(); });
  }
}

bool Behaviour::isActiveAndEnabled() const {
  if (!enabled_ || destroyed()) return false;
  auto go = gameObject();
  return go && go->activeInHierarchy();
}

void Behaviour::RegisterMessage(std::string method, MessageHandler handler) {
  if (!handler) {
    messages_.erase(method);
    return;
  }
  messages_[std::move(method)] = std::make_shared<MessageHandler>(std::move(handler));
}

bool Behaviour::HasMessage(const std::string& method) const { return messages_.count(method) > 0; }

bool Behaviour::InvokeMessage(const std::string& method, const std::string& arg) {
  auto it = messages_.find(method);
  if (it == messages_.end()) return false;
  auto keep = it->second;  // the handler may replace itself
  (*keep)(arg);
  return true;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!routine.valid() || routine.done()) return {};
  auto go = gameObject();
  if (destroyed() || destroy_called_ || !go || !go->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the object \"" + (go ? go->name() : name()) +
               "\" is inactive or destroyed");
    return {};
  }
  auto st = std::make_shared<detail::RoutineState>();
  st->routine = std::move(routine);
  routines_.push_back(st);
  detail::Lifecycle::StepRoutine(std::static_pointer_cast<Behaviour>(shared_from_this()), st);
  return RoutineHandle(st);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  auto st = handle.state_.lock();
  if (!st) return;
  for (auto& r : routines_)
    if (r == st) {
      detail::Lifecycle::FinishRoutine(*this, st);
      return;
    }
}

void Behaviour::StopAllRoutines() {
  auto list = routines_;
  for (auto& st : list) detail::Lifecycle::FinishRoutine(*this, st);
}

size_t Behaviour::routineCount() const {
  size_t n = 0;
  for (auto& r : routines_)
    if (!r->finished) ++n;
  return n;
}

bool RoutineHandle::running() const {
  auto st = state_.lock();
  return st && !st->finished;
}

void Routine::Resume() {
  if (!handle_ || handle_.done()) return;
  handle_.resume();
  if (auto e = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(e);
}

Routine Routine::FromSteps(std::function<std::optional<RoutineWait>()> step) {
  for (;;) {
    std::optional<RoutineWait> w = step();
    if (!w) co_return;
    co_await std::move(*w);
  }
}

}  // namespace platform::engine
