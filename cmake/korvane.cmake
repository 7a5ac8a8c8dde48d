# Shared compile settings for the project's own targets.
add_library(korvane_options INTERFACE)
target_compile_options(korvane_options INTERFACE -Wall -Wextra)
target_include_directories(korvane_options INTERFACE ${PROJECT_SOURCE_DIR})

if(KORVANE_FUZZ)
  # Everything is instrumented for coverage; only the fuzz targets link the
  # fuzzer's main (fuzz/CMakeLists.txt).
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KORVANE_FUZZ needs clang (make fuzz configures build-fuzz with clang++-14)")
  endif()
  # clang 14 cannot emit the function-type check's prologue data for split
  # coroutines ("Cannot represent a difference across sections"), so that
  # one check of the undefined set is left out.
  set(_san -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
           -fno-sanitize-recover=undefined -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/ubsan-ignore.txt)
elseif(KORVANE_SANITIZE STREQUAL "ON")
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
elseif(KORVANE_SANITIZE STREQUAL "thread")
  set(_san -fsanitize=thread -fno-omit-frame-pointer)
endif()
if(_san)
  # GCC's flow analysis gives false maybe-uninitialized reports on
  # std::variant under sanitizer instrumentation.
  add_compile_options(${_san} $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  add_link_options(${_san})
endif()

# Checking Lua stack guards (platform/lua/stack.h) in debug and sanitizer
# builds: a binding that leaves the stack unbalanced aborts at once.
if(_san OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_compile_definitions(korvane_options INTERFACE KORVANE_LUA_STACK_CHECK)
endif()

# korvane_library(NAME SOURCES... [DEPS ...]): one library per folder.
function(korvane_library name)
  cmake_parse_arguments(KL "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${KL_SOURCES})
  target_link_libraries(${name} PUBLIC korvane_options ${KL_DEPS})
endfunction()
