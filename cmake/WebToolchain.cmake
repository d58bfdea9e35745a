# The browser build: Debian's emscripten (em++ -O2, C++ exceptions on), used as
#   cmake --preset web && cmake --build --preset web
# Its port cache is frozen, so no SDL2 or other port is used: the engine's web backends
# (engine/*/web) stand in for them. Nothing is looked for in /usr: pkg-config is turned off
# and the find functions search emscripten's own sysroot only.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# em++ runs its JavaScript tools on node, which finds Debian's node modules here; every
# compile and link goes through `env` so this holds whether or not the shell set it.
set(LEXITORN_WEB_ENV env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${LEXITORN_WEB_ENV} CACHE STRING "")
set(CMAKE_CXX_LINKER_LAUNCHER ${LEXITORN_WEB_ENV} CACHE STRING "")

# The engine's script boundary catches exceptions; emscripten turns them off by default.
# The toolchain's library has only the experimental coroutine names (engine/core/Coroutine.h);
# its compiler warns on each use of them.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")

set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "no pkg-config for the browser" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "")
set(ENV{PKG_CONFIG_PATH} "")
