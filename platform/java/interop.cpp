/*
 * Decides whether Java calls are really made and keeps a bounded list of the ones that were not.
 * An explicit setting in g_switch wins over the platform check, which is repeated on each query
 * while the switch is -1. The list has its own mutex, apart from the atomic switch.
 */
#include "platform/java/interop.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/engine/application.h"

namespace platform::java {
namespace {

// -1: follow the platform; 0 off; 1 on.
std::atomic<int> g_switch{-1};

struct RecordState {
  std::mutex lock;
  std::deque<RecordedCall> calls;
};

RecordState& Records() {
  static RecordState* s = new RecordState();
  return *s;
}

}  // namespace

bool Interop::Enabled() {
  int s = g_switch.load(std::memory_order_acquire);
  if (s >= 0) return s == 1;
  return engine::Application::platform() == engine::RuntimePlatform::Android;
}

void Interop::SetEnabled(bool on) { g_switch.store(on ? 1 : 0, std::memory_order_release); }

void Interop::FollowPlatform() { g_switch.store(-1, std::memory_order_release); }

std::vector<RecordedCall> Interop::RecordedCalls() {
  auto& r = Records();
  std::lock_guard<std::mutex> g(r.lock);
  return {r.calls.begin(), r.calls.end()};
}

void Interop::ClearRecordedCalls() {
  auto& r = Records();
  std::deque<RecordedCall> old;
  std::lock_guard<std::mutex> g(r.lock);
  old.swap(r.calls);
}

void Interop::Record(RecordedCall call) {
  auto& r = Records();
  // Declared before the guard, so the evicted call and its arguments are destroyed after the lock
  // is released. With 4096 calls stored, the next one pushes out the oldest and the size stays
  // 4096.
  RecordedCall dropped;
  std::lock_guard<std::mutex> g(r.lock);
  if (r.calls.size() >= kMaxRecorded) {
    dropped = std::move(r.calls.front());
    r.calls.pop_front();
  }
  r.calls.push_back(std::move(call));
}

}  // namespace platform::java
