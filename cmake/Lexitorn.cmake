# Helpers shared by the module CMakeLists files.

# lexitorn_library(NAME SOURCES ... DEPS ...)
# A static library whose headers are included as "engine/core/Object.h" etc.
function(lexitorn_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# lexitorn_test(NAME SOURCES ... DEPS ... [LABELS ...])
# A GoogleTest program registered with ctest, one ctest entry per test case.
function(lexitorn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    LEXITORN_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    LEXITORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    LEXITORN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  # Tests never open a real window or sound device.
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    DISCOVERY_TIMEOUT 60)
endfunction()

# lexitorn_bench(NAME SOURCES ... DEPS ...)
function(lexitorn_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY LEXITORN_BENCHES ${name})
endfunction()
