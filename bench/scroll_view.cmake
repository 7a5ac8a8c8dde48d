korvane_bench(scroll_view_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/scroll_view_bench.cpp LIBS korvane_components)
