korvane_bench(shell_timers_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_timers.cpp LIBS korvane_shell)
