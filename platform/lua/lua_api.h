#pragma once
// The Lua 5.4 C API (C++ build: errors unwind as exceptions, so destructors
// of C++ frames run when a Lua error passes through them).
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
