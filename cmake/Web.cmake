# Settings of the browser build (cmake/WebToolchain.cmake chooses the compiler).
if(LEXITORN_TESTS OR LEXITORN_BENCH OR LEXITORN_SANITIZE OR LEXITORN_FUZZ)
  message(FATAL_ERROR "The web build has no tests, benchmarks, sanitizers or fuzzers: "
                      "use the web preset")
endif()

# nlohmann/json is header-only: its headers alone are handed on, from an include folder in
# the build tree that holds nothing but a link to them, so no other /usr header is seen.
find_path(LEXITORN_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_lexi_json_include ${CMAKE_BINARY_DIR}/include/nlohmann_json)
file(MAKE_DIRECTORY ${_lexi_json_include})
file(CREATE_LINK ${LEXITORN_NLOHMANN_DIR}/nlohmann ${_lexi_json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_lexi_json_include})
