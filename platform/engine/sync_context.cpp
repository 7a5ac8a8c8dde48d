#include "platform/engine/sync_context.h"

#include <deque>
#include <mutex>

#include "platform/engine/error.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"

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
