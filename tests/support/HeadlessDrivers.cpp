// Linked into every test program: SDL runs on its dummy video and audio drivers, so no test
// opens a real window or sound device, whatever started it (ctest, a shell, a debugger). A
// value already set in the environment is kept.
#include <cstdlib>

namespace {

const bool kHeadless = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
