/*
 * Keeps named chains of script callbacks and runs timers as coroutines on the component. A stored
 * chain is never modified: adding and removing put a new one in its place, which lets
 * DispatchLuaCallback run through the old one undisturbed. Timers do not use the chains; each
 * routine carries its own callbacks.
 */
#include "components/lua_callback_behaviour.h"

#include <utility>

namespace App {

using platform::engine::Routine;
using platform::engine::WaitForSecondsRealtime;

namespace {

// A static value, so the reference handed to timer callbacks stays valid after the call.
const ScriptArg& Null() {
  static const ScriptArg none;
  return none;
}

// With [a, b] stored, adding c stores a new [a, b, c]; a dispatch already running on [a, b]
// finishes with those two.
LuaCallbackBehaviour::Chain Appended(const LuaCallbackBehaviour::Chain& chain,
                                     LuaCallbackBehaviour::LuaCallback callback) {
  auto next = chain ? std::make_shared<std::vector<LuaCallbackBehaviour::LuaCallback>>(*chain)
                    : std::make_shared<std::vector<LuaCallbackBehaviour::LuaCallback>>();
  next->push_back(std::move(callback));
  return next;
}

}  // namespace

void LuaCallbackBehaviour::AddLuaCallback(const std::string& eventName, LuaCallback callback) {
  // A destroyed component must not take new script references.
  if (destroyed()) return;
  auto it = allLuaCallbacks.find(eventName);
  if (it == allLuaCallbacks.end()) {
    // A null callback still creates the entry, with a null chain; HasEntry then gives true and
    // CallbackCount 0.
    allLuaCallbacks.emplace(eventName, callback ? Appended(nullptr, std::move(callback)) : nullptr);
    return;
  }
  if (callback) it->second = Appended(it->second, std::move(callback));
}

void LuaCallbackBehaviour::RemoveLuaCallback(const std::string& eventName, const LuaCallback& callback) {
  auto it = allLuaCallbacks.find(eventName);
  if (it == allLuaCallbacks.end() || !it->second || !callback) return;
  const auto& list = *it->second;
  // Searches from the back: removing a from [a, b, a] leaves [a, b]. The test decrements after
  // comparing, so the unsigned index never wraps inside the loop and an empty list is skipped.
  for (size_t i = list.size(); i-- > 0;) {
    if (!(list[i] == callback)) continue;
    auto next = std::make_shared<std::vector<LuaCallback>>(list);
    next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
    // An emptied chain is stored as null, the same form ClearLuaCallback leaves, and the entry
    // itself remains.
    it->second = next->empty() ? nullptr : Chain(std::move(next));
    return;
  }
}

void LuaCallbackBehaviour::ClearLuaCallback(const std::string& eventName) { allLuaCallbacks[eventName] = nullptr; }

void LuaCallbackBehaviour::DispatchLuaCallback(const std::string& eventName, const ScriptArg& arg) {
  auto it = allLuaCallbacks.find(eventName);
  if (it == allLuaCallbacks.end() || !it->second) return;
  Chain snapshot = it->second;  // callbacks may replace the entry meanwhile
  platform::lua::InvokeEach(*snapshot, arg);
}

void LuaCallbackBehaviour::SetTimerOnce(float nSeconds, LuaCallback callback) {
  // Each call starts a routine of its own and keeps no handle to it, so setting another timer does
  // not replace an earlier one.
  StartRoutine(Countdown(nSeconds, std::move(callback)));
}

void LuaCallbackBehaviour::SetTimerLoop(float nSeconds, LuaCallback callback) {
  StartRoutine(CountdownLoop(nSeconds, std::move(callback)));
}

void LuaCallbackBehaviour::SetTimerCount(float nSeconds, int count, LuaCallback callback, LuaCallback oncomplete) {
  StartRoutine(CountdownNum(nSeconds, count, std::move(callback), std::move(oncomplete)));
}

bool LuaCallbackBehaviour::HasEntry(std::string_view eventName) const {
  // The map's transparent comparator allows a lookup by string_view without building a string.
  return allLuaCallbacks.find(eventName) != allLuaCallbacks.end();
}

size_t LuaCallbackBehaviour::CallbackCount(std::string_view eventName) const {
  auto it = allLuaCallbacks.find(eventName);
  return it == allLuaCallbacks.end() || !it->second ? 0 : it->second->size();
}

void LuaCallbackBehaviour::OnDestroyed() {
  allLuaCallbacks.clear();
  Behaviour::OnDestroyed();
}

// The routines own their callbacks: ending a routine (its component
// destroyed) releases them. Each wait begins after the preceding callback
// has returned, so lateness is never made up.

Routine LuaCallbackBehaviour::Countdown(float nSeconds, LuaCallback callback) {
  co_await WaitForSecondsRealtime{nSeconds};
  if (callback) callback(Null());
}

Routine LuaCallbackBehaviour::CountdownLoop(float nSeconds, LuaCallback callback) {
  for (;;) {
    // This wait is the one point where the loop hands control back; without it the loop would
    // never leave the current step.
    co_await WaitForSecondsRealtime{nSeconds};
    if (callback) callback(Null());
  }
}

Routine LuaCallbackBehaviour::CountdownNum(float nSeconds, int count, LuaCallback callback, LuaCallback oncomplete) {
  // With a count of 2 and 0.5 seconds, the calls come after about 0.5 and 1.0 seconds, and
  // oncomplete directly after the second. A count of zero or less skips the loop and so never
  // waits.
  int counter = 0;
  while (counter < count) {
    co_await WaitForSecondsRealtime{nSeconds};
    if (callback) callback(Null());
    ++counter;
  }
  if (oncomplete) oncomplete(Null());
}

}  // namespace App
