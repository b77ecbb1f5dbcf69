# Helpers that turn a source folder into a library and a test folder into a test program.
# Sources are globbed per folder (CONFIGURE_DEPENDS), so adding a file needs no edit here.

function(bv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # The fuzz build uses another compiler, whose extra warnings must not stop a fuzz run.
  if(NOT BV_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports false overlaps in inlined std::string appends at -O2 (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# bv_module(NAME DIR DEPS...): a static library of DIR/*.cpp (an interface library when the
# folder holds headers only). Headers are included from the project root: "engine/core/scene.h".
function(bv_module name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    bv_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# bv_test_folder(NAME DIR DEPS...): one test program of DIR/*_test.cpp, run by CTest.
function(bv_test_folder name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} bv_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  bv_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;BV_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}/fixtures;BV_ASSETS=${CMAKE_SOURCE_DIR}/assets;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1"
    TIMEOUT 600)
endfunction()

# bv_bench(NAME DEPS...): bench/NAME.cpp as a Google Benchmark program.
function(bv_bench name)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
  # The source tree's assets, as an absolute path: __FILE__ is relative under ccache's base dir.
  target_compile_definitions(${name} PRIVATE BV_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  bv_warnings(${name})
endfunction()
