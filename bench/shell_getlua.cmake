korvane_bench(shell_getlua_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_getlua.cpp
  LIBS korvane_shell korvane_pack_lib)
