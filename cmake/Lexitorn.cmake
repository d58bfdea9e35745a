# Helpers shared by the module CMakeLists files.

# lexitorn_library(NAME SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# A static library whose headers are included as "engine/core/Object.h" etc. DEPS are
# libraries its headers include, handed on to everything that links it; PRIVATE_DEPS are
# used by its sources only, so their headers are not handed on.
#
# Each library's only include folder is one in the build tree that holds nothing but a link
# to the library's own folder, at the same path ("server/store/..."): the library's sources
# and everything that links it reach its own headers and those its dependencies hand on, and
# no others. Including a header of a module the library does not depend on fails to compile,
# so the build keeps the layers apart (engine knows nothing of the game; the server and the
# game meet only in protocol).
function(lexitorn_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  file(RELATIVE_PATH module ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(exported ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${exported}/${module} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${exported}/${module} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${exported})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# lexitorn_modules_present(OUT NAME DEPS...)
# Sets OUT to TRUE when every project library (lexi_*) among DEPS exists. A build filtered
# with LEXITORN_MODULE_FILTER leaves modules out; tests and benchmarks that need one of them
# are then skipped (one status line) instead of failing to compile.
function(lexitorn_modules_present out name)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^lexi_" AND NOT TARGET ${dep})
      message(STATUS "${name} skipped: its module library ${dep} is not in this build")
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# lexitorn_test(NAME SOURCES ... DEPS ... [LABELS ...])
# A GoogleTest program registered with ctest, one ctest entry per test case. Skipped when a
# module it links is left out of the build.
function(lexitorn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  lexitorn_modules_present(present ${name} ${ARG_DEPS})
  if(NOT present)
    return()
  endif()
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
  # Tests never open a real window or sound device (tests/support/HeadlessDrivers.cpp). The
  # labels are set after discovery: a list inside its PROPERTIES would be split apart.
  target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/HeadlessDrivers.cpp)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
    ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake CONTENT
    "foreach(t IN LISTS ${name}_TESTS)\n  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${ARG_LABELS}\")\nendforeach()\n")
endfunction()

# lexitorn_bench(NAME SOURCES ... DEPS ...)
# Skipped, like a test, when a module it links is left out of the build. Like tests, the
# benchmarks stand outside the layers and may use the test helpers (tests/support).
function(lexitorn_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  lexitorn_modules_present(present ${name} ${ARG_DEPS})
  if(NOT present)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY LEXITORN_BENCHES ${name})
endfunction()
