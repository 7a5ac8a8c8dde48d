#include "platform/engine/sync_context.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/engine/error.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"

namespace platform::engine {
namespace {

struct MainQueue {
  std::mutex lock;  // held only to move items in or out
  std::deque<std::function<void()>> items;
};

MainQueue& Q() {
  static MainQueue* q = new MainQueue();
  return *q;
}

std::shared_ptr<GameObject> FindReceiver(const std::shared_ptr<GameObject>& go, const std::string& name) {
  if (go->destroyed() || !go->activeSelf()) return nullptr;
  if (go->name() == name) return go;
  for (auto& k : go->transform()->children())
    if (auto g = k->gameObject())
      if (auto f = FindReceiver(g, name)) return f;
  return nullptr;
}

void Deliver(const std::string& objectName, const std::string& method, const std::string& arg) {
  std::shared_ptr<GameObject> target;
  for (auto& r : detail::Lifecycle::Roots())
    if ((target = FindReceiver(r, objectName))) break;
  if (!target) {
    Log::Warning("Engine message " + method + " to missing object \"" + objectName + "\"");
    return;
  }
  for (auto& c : target->components()) {
    auto b = std::dynamic_pointer_cast<Behaviour>(c);
    if (b && b->HasMessage(method)) {
      b->InvokeMessage(method, arg);
      return;
    }
  }
  Log::Warning("Engine message " + method + " has no receiver on \"" + objectName + "\"");
}

}  // namespace

void SynchronizationContext::Post(std::function<void()> work) {
  if (!work) return;
  auto& q = Q();
  std::lock_guard<std::mutex> g(q.lock);
  q.items.push_back(std::move(work));
}

namespace {
std::atomic<bool> g_main_current{true};
}

const SynchronizationContext* SynchronizationContext::Current() {
  static const SynchronizationContext* main = new SynchronizationContext();
  if (!g_main_current.load(std::memory_order_acquire) || !MainThread::IsCurrent()) return nullptr;
  return main;
}

void SynchronizationContext::SetMainContextCurrent(bool on) { g_main_current.store(on, std::memory_order_release); }
bool SynchronizationContext::mainContextCurrent() { return g_main_current.load(std::memory_order_acquire); }

void SynchronizationContext::PostAsync(std::function<void()> work) const { Post(std::move(work)); }

size_t SynchronizationContext::pending() {
  auto& q = Q();
  std::lock_guard<std::mutex> g(q.lock);
  return q.items.size();
}

void EngineMessages::Send(std::string objectName, std::string method, std::string arg) {
  SynchronizationContext::Post([o = std::move(objectName), m = std::move(method), a = std::move(arg)] {
    Deliver(o, m, a);
  });
}

void detail::DrainMainQueue() {
  std::deque<std::function<void()>> batch;
  {
    auto& q = Q();
    std::lock_guard<std::mutex> g(q.lock);
    batch.swap(q.items);
  }
  for (auto& w : batch) Guarded(w);
}

}  // namespace platform::engine
