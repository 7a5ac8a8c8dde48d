korvane_bench(platform_ui_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_ui.cpp LIBS korvane_platform_ui)
