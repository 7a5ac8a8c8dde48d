// Scripts as the loader meets them: source text, or a compiled chunk with the
// G64 signature. Nothing is run; compiling a source that loads must give a
// chunk that loads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/lua/env.h"
#include "platform/lua/lua_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A state of its own, closed at the end: what a chunk leaves broken shows
  // with that chunk.
  lua_State* L = luaL_newstate();
  if (!L) std::abort();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool loads = platform::lua::LoadChunk(L, bytes, "@fuzz.lua") == LUA_OK;
  lua_settop(L, 0);
  if (loads && (bytes.empty() || bytes[0] != '\x1b')) {
    std::string compiled = platform::lua::CompileToG64(bytes, "@fuzz.lua");
    if (!platform::lua::HasG64Signature(compiled)) std::abort();
    if (platform::lua::LoadChunk(L, compiled, "@fuzz.lua") != LUA_OK) std::abort();
    lua_settop(L, 0);
  }
  lua_close(L);
  return 0;
}
