#pragma once
// The built-in module "rapidjson": JSON for scripts.
//
//   decode(text)              value, or nil and an error message
//   encode(value [, opts])    text; opts: pretty, sort_keys,
//                             empty_table_as_array, max_depth
//   load(file) / dump(value, file [, opts])
//   object(t) / array(t)      mark a table; isobject(v) / isarray(v)
//   null                      the sentinel for JSON null
#include "platform/lua/lua_api.h"

namespace platform::lua {

// Opening function: returns the module table.
int OpenRapidJson(lua_State* L);

}  // namespace platform::lua
