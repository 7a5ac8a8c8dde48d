korvane_bench(shell_json_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_json.cpp LIBS korvane_shell RapidJSON::RapidJSON)
