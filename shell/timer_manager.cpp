#include "shell/timer_manager.h"

#include <utility>

#include "platform/engine/time.h"

namespace App {
namespace {
std::shared_ptr<TimerManager> g_instance;
}

TimerManager::TimerManager() = default;
TimerManager::~TimerManager() = default;

std::shared_ptr<TimerManager> TimerManager::Instance() { return g_instance; }
void TimerManager::SetInstance(std::shared_ptr<TimerManager> instance) { g_instance = std::move(instance); }

std::shared_ptr<TimerTask> TimerManager::Add(TimerCallback callback, float interval, bool loop) {
  if (!callback) return nullptr;
  auto task = std::make_shared<TimerTask>(std::move(callback), interval, loop);
  task->index_ = tasks_.size();
  tasks_.push_back(task);
  return task;
}

std::shared_ptr<TimerTask> TimerManager::Loop(TimerCallback callback, float interval) {
  return Add(std::move(callback), interval, true);
}

std::shared_ptr<TimerTask> TimerManager::Delay(TimerCallback callback, float delay) {
  return Add(std::move(callback), delay, false);
}

std::shared_ptr<TimerTask> TimerManager::Frame(TimerCallback callback) {
  return Add(std::move(callback), -1, true);
}

void TimerManager::Remove(const std::shared_ptr<TimerTask>& task) {
  if (!task) return;
  const std::size_t i = task->index_;
  if (i >= tasks_.size() || tasks_[i] != task) return;
  task->Clear();
  // Last use of task: it may be this very slot.
  tasks_[i].reset();
  ++holes_;
  // Outside a pass, keep the list from filling up with holes (empty slots
  // are cheap, so allow three in four); amortised constant time per removal.
  if (passes_ == 0 && holes_ > 16 && holes_ * 4 > tasks_.size() * 3) Compact(false, false);
}

void TimerManager::Clear() {
  tasks_.clear();
  holes_ = 0;
}

std::vector<std::shared_ptr<TimerTask>> TimerManager::tasks() const {
  std::vector<std::shared_ptr<TimerTask>> out;
  out.reserve(count());
  for (const auto& t : tasks_)
    if (t) out.push_back(t);
  return out;
}

void TimerManager::Start() { on_ = true; }

void TimerManager::Update() {
  if (on_) Tick(platform::engine::Time::deltaTime(), true);
}

void TimerManager::FixedUpdate() {
  if (on_) Tick(platform::engine::Time::fixedDeltaTime(), false);
}

void TimerManager::Tick(float dt, bool frame) {
  ++passes_;
  struct PassGuard {
    int& passes;
    ~PassGuard() { --passes; }
  } guard{passes_};

  // Callbacks may add, remove or clear: walk by position and read the
  // length anew each step. A callback error leaves here and skips the
  // compaction; fired one-shot tasks then wait, over, for the next full tick.
  bool any_over = false;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    TimerTask* t = tasks_[i].get();
    if (!t || t->frame_ != frame) continue;
    if (t->over_) {
      any_over = true;
      continue;
    }
    if (!t->Advance(dt)) continue;
    // The callback may remove the task; keep it alive until it returns.
    std::shared_ptr<TimerTask> hold = tasks_[i];
    t->Fire();
    any_over = any_over || t->over_;
  }
  if (passes_ == 1 && (any_over || holes_ > 0)) Compact(any_over, frame);
}

void TimerManager::Compact(bool drop_over, bool frame) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    std::shared_ptr<TimerTask>& t = tasks_[i];
    if (!t) continue;
    if (drop_over && t->over_ && t->frame_ == frame) {
      t->Clear();
      continue;
    }
    if (out != i) tasks_[out] = std::move(t);
    tasks_[out]->index_ = out;
    ++out;
  }
  tasks_.resize(out);
  holes_ = 0;
}

}  // namespace App
