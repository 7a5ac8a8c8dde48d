korvane_bench(bundle_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bundle_bench.cpp LIBS korvane_platform_engine korvane_pack_lib)
