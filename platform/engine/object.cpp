/*
 * Keeps a process-wide table from instance id to weak handle, filled by Track and emptied by
 * MarkDestroyed or the destructor. A separate counter follows construction and destruction, so it
 * still includes destroyed objects that somebody holds.
 */
#include "platform/engine/object.h"

#include <atomic>
#include <map>
#include <mutex>

namespace platform::engine {
namespace {

std::atomic<int> g_next_id{1};
std::atomic<std::size_t> g_held{0};

// Weak handles keyed by instance id (creation order); destroyed objects leave.
struct Registry {
  std::mutex lock;
  std::map<int, std::weak_ptr<Object>> live;
};
Registry& Reg() {
  // Never deleted, so objects that die during static destruction can still erase their entry.
  static Registry* r = new Registry();
  return *r;
}

}  // namespace

Object::Object(std::string name) : name_(std::move(name)), instance_id_(g_next_id++) {
  g_held.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
  g_held.fetch_sub(1, std::memory_order_relaxed);
  auto& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  r.live.erase(instance_id_);
}

std::size_t Object::LiveCount() {
  auto& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  return r.live.size();
}

std::size_t Object::HeldCount() { return g_held.load(std::memory_order_relaxed); }

void Object::MarkDestroyed() {
  // The exchange lets just the first caller through, even when threads race, so OnDestroyed runs
  // once.
  if (destroyed_.exchange(true, std::memory_order_acq_rel)) return;
  detail::TouchHierarchy();
  {
    // The lock ends with this block because OnDestroyed may destroy further objects, which take
    // the same non-recursive mutex.
    auto& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    r.live.erase(instance_id_);
  }
  OnDestroyed();
}

void detail::ObjectAccess::Track(const std::shared_ptr<Object>& obj) {
  if (!obj || obj->destroyed()) return;
  auto& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  r.live[obj->GetInstanceID()] = obj;
}

std::vector<std::shared_ptr<Object>> detail::ObjectAccess::Live() {
  std::vector<std::shared_ptr<Object>> out;
  auto& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  out.reserve(r.live.size());
  for (auto& [id, w] : r.live)
    if (auto p = w.lock()) out.push_back(std::move(p));
  return out;
}

}  // namespace platform::engine
