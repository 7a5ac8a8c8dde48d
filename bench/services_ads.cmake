korvane_bench(services_ads_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/services_ads_bench.cpp LIBS korvane_services)
