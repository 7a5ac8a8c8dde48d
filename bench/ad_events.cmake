korvane_bench(ad_events_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ad_events_bench.cpp LIBS korvane_mediation)
