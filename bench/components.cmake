korvane_bench(components_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/components_bench.cpp LIBS korvane_components)
