korvane_bench(lua_bridge_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/lua_bridge_bench.cpp LIBS korvane_platform_lua)
