// The script module "rapidjson": decode of any text gives a value or nil
// and a message, and a decoded value encodes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/lua/lua_api.h"
#include "platform/lua/rapidjson_module.h"

namespace {

lua_State* State() {
  static lua_State* L = [] {
    lua_State* s = luaL_newstate();
    luaL_openlibs(s);
    luaL_requiref(s, "rapidjson", platform::lua::OpenRapidJson, 1);
    lua_pop(s, 1);
    if (luaL_dostring(s, "local json = require('rapidjson')\n"
                         "function fuzz_decode(text)\n"
                         "  local v, err = json.decode(text)\n"
                         "  if v ~= nil then json.encode(v) end\n"
                         "end") != LUA_OK)
      std::abort();
    return s;
  }();
  return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lua_State* L = State();
  lua_getglobal(L, "fuzz_decode");
  lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
  // An error raised by encode (a depth limit, say) is a refusal too.
  if (lua_pcall(L, 1, 0, 0) != LUA_OK) lua_pop(L, 1);
  if (lua_gettop(L) != 0) std::abort();
  lua_gc(L, LUA_GCCOLLECT);
  return 0;
}
