korvane_bench(shell_md5_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_md5.cpp LIBS korvane_shell)
