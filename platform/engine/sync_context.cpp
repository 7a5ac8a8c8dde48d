#include "platform/engine/sync_context.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "platform/engine/error.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"

namespace platform::engine {
namespace {

// One queued item: posted work, or an engine message (no work). A message's
// object and method names point into the queue's table of names, so sending
// one costs no allocation beyond its text once its names have been seen.
struct Item {
  std::function<void()> work;
  const std::string* object = nullptr;
  const std::string* method = nullptr;
  std::string ownObject, ownMethod;  // when the table of names is full
  std::string arg;
};

struct MainQueue {
  std::mutex lock;  // held only to move items in or out, or to look a name up
  std::vector<Item> items;
  std::vector<Item> spare;  // an emptied batch, kept for its capacity
  // Names of receivers and methods; a few in practice, bounded anyway.
  static constexpr size_t kMaxNames = 256;
  std::set<std::string, std::less<>> names;
};

MainQueue& Q() {
  static MainQueue* q = new MainQueue();
  return *q;
}

// Caller holds the queue's lock. Null when the table is full.
const std::string* Intern(MainQueue& q, std::string_view name) {
  auto it = q.names.find(name);
  if (it != q.names.end()) return &*it;
  if (q.names.size() >= MainQueue::kMaxNames) return nullptr;
  return &*q.names.emplace(name).first;
}

std::shared_ptr<GameObject> FindReceiver(const std::shared_ptr<GameObject>& go, std::string_view name) {
  if (go->destroyed() || !go->activeSelf()) return nullptr;
  if (go->name() == name) return go;
  for (auto& k : go->transform()->children())
    if (auto g = k->gameObject())
      if (auto f = FindReceiver(g, name)) return f;
  return nullptr;
}

void Deliver(const std::string& objectName, const std::string& method, const std::string& arg) {
  std::shared_ptr<GameObject> target = EngineMessages::Receiver(objectName);
  if (!target) {
    Log::Warning("Engine message " + method + " to missing object \"" + objectName + "\"");
    return;
  }
  if (auto b = detail::Lifecycle::MessageReceiver(*target, method)) {
    b->InvokeMessage(method, arg);
    return;
  }
  Log::Warning("Engine message " + method + " has no receiver on \"" + objectName + "\"");
}

}  // namespace

std::shared_ptr<GameObject> EngineMessages::Receiver(std::string_view objectName) {
  // The search runs no callback, so it walks the roots in place.
  for (auto& r : detail::Lifecycle::RootList())
    if (auto target = FindReceiver(r, objectName)) return target;
  return nullptr;
}

void SynchronizationContext::Post(std::function<void()> work) {
  if (!work) return;
  auto& q = Q();
  std::lock_guard<std::mutex> g(q.lock);
  q.items.emplace_back().work = std::move(work);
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

void EngineMessages::Send(std::string_view objectName, std::string_view method, std::string arg) {
  auto& q = Q();
  std::lock_guard<std::mutex> g(q.lock);
  Item& m = q.items.emplace_back();
  m.object = Intern(q, objectName);
  m.method = Intern(q, method);
  if (!m.object) m.ownObject = objectName;
  if (!m.method) m.ownMethod = method;
  m.arg = std::move(arg);
}

void detail::DrainMainQueue() {
  auto& q = Q();
  std::vector<Item> batch;
  {
    std::lock_guard<std::mutex> g(q.lock);
    batch.swap(q.items);
    q.items.swap(q.spare);  // producers fill the kept capacity
  }
  for (auto& item : batch) {
    if (item.work) {
      Guarded(item.work);
    } else {
      const std::string& object = item.object ? *item.object : item.ownObject;
      const std::string& method = item.method ? *item.method : item.ownMethod;
      Guarded([&] { Deliver(object, method, item.arg); });
    }
  }
  batch.clear();  // what the items hold goes outside the lock
  std::lock_guard<std::mutex> g(q.lock);
  if (batch.capacity() > q.spare.capacity()) q.spare.swap(batch);
}

}  // namespace platform::engine
