#pragma once
// Named script callbacks and real-time timers on a scene object.
//
// Each event name holds an immutable chain of callbacks: adding or removing
// builds a new chain, and a dispatch calls the chain that was stored when it
// began, so callbacks that change the chain take effect from the next
// dispatch. The three timers run on the component's routine runner in
// unscaled real time; destroying the component ends them and drops every
// callback it holds. Main thread only.
//
// A callback takes one ScriptArg (see script_arg.h): the bridge turns any
// script value into one and back, and timers pass null. Callbacks are
// delegates, so a callback made from a script function is removed by passing
// the same function again.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "components/script_arg.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/lua/delegate.h"

namespace App {

class LuaCallbackBehaviour : public platform::engine::Behaviour {
 public:
  using LuaCallback = platform::lua::Delegate<void(const ScriptArg&)>;
  // Callbacks in the order added; shared and never changed once stored.
  using Chain = std::shared_ptr<const std::vector<LuaCallback>>;

  // Appends to the name's chain (creating it). A null callback only creates
  // an empty entry.
  void AddLuaCallback(const std::string& eventName, LuaCallback callback);
  // Drops the last occurrence of the callback; a missing name does nothing.
  void RemoveLuaCallback(const std::string& eventName, const LuaCallback& callback);
  // Leaves an empty chain under the name.
  void ClearLuaCallback(const std::string& eventName);
  // Calls the name's chain with `arg`. A callback that throws stops the rest
  // of the chain and the error reaches the caller.
  void DispatchLuaCallback(const std::string& eventName, const ScriptArg& arg = {});

  // Waits nSeconds of unscaled real time, then calls callback(null).
  void SetTimerOnce(float nSeconds, LuaCallback callback);
  // Calls callback(null) after every wait of nSeconds, until destroyed.
  void SetTimerLoop(float nSeconds, LuaCallback callback);
  // `count` calls of callback(null), each after its own wait, then
  // oncomplete(null) in the same step as the last; count <= 0 calls only
  // oncomplete, before this returns.
  void SetTimerCount(float nSeconds, int count, LuaCallback callback, LuaCallback oncomplete);

  // For tests and tools: the chain stored under the name (none: no entry).
  bool HasEntry(std::string_view eventName) const;
  size_t CallbackCount(std::string_view eventName) const;

 protected:
  // Drops every chain whether or not the component ever woke; subclasses
  // that override this call it.
  void OnDestroyed() override;

 private:
  static platform::engine::Routine Countdown(float nSeconds, LuaCallback callback);
  static platform::engine::Routine CountdownLoop(float nSeconds, LuaCallback callback);
  static platform::engine::Routine CountdownNum(float nSeconds, int count, LuaCallback callback,
                                                LuaCallback oncomplete);

  // Ordinal, case-sensitive names; an entry may hold an empty chain (null).
  std::map<std::string, Chain, std::less<>> allLuaCallbacks;
};

}  // namespace App
