#pragma once
// The script environment: one Lua state with the standard libraries, the
// built-in modules and the shell's module loaders. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/error.h"
#include "platform/lua/lua_api.h"

namespace platform::lua {

namespace detail {
struct State;
}
class Registry;

// A Lua error that reached C++: the Lua message and its traceback.
class ScriptError : public engine::TracedError {
 public:
  using engine::TracedError::TracedError;
};

class Env {
 public:
  // Returns the module's bytes, or nothing for "not found".
  using Loader = std::function<std::optional<std::string>(const std::string& name)>;

  Env();
  ~Env();
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

  // A module that `require` finds by name; opener(L) returns its value.
  void RegisterBuiltin(const std::string& name, lua_CFunction opener);
  // Loaders are asked in the order added, after the built-in modules.
  void AddLoader(Loader loader);
  // Runs a chunk (source or G64 compiled); a Lua error becomes ScriptError.
  void DoString(std::string_view code, const std::string& chunkName = "chunk");
  // Periodic housekeeping: releases references dropped on other threads and
  // runs one incremental collection step.
  void Tick();
  // Closes the state. Callbacks into it afterwards log and do nothing. Inside
  // a running script the close waits until the outermost call returns.
  void Dispose();
  bool IsDisposed() const;
  // None once disposed.
  lua_State* L() const;

  // For leak checks and long runs: the registry's entries that hold a value
  // (references and the bridge's own tables; freed reference slots are not
  // counted), and the memory the state uses in KiB. 0 once disposed.
  std::size_t RegistrySize() const;
  std::size_t MemoryKiB() const;

 private:
  friend class Registry;
  std::shared_ptr<detail::State> state_;
};

// Compiled chunks carry "G64" in signature bytes 1-3 instead of "Lua".
bool HasG64Signature(std::string_view chunk);
// Compiles source to a G64 chunk; a syntax error throws ScriptError.
std::string CompileToG64(std::string_view source, const std::string& chunkName);

// Loads a chunk onto the stack the way the environment does: a leading UTF-8
// byte-order mark is skipped, a G64 chunk is mapped back and loaded as binary,
// any other binary chunk is refused. Returns a lua_load status; on failure the
// message is on the stack.
int LoadChunk(lua_State* L, std::string_view bytes, const std::string& chunkName);

}  // namespace platform::lua
