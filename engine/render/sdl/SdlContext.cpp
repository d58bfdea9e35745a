/*
 * Starts SDL's video and event subsystems and SDL_ttf on first use; later calls find the part
 * already up and return at once.
 */
#include "engine/render/sdl/SdlContext.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "engine/core/Log.h"

namespace engine::render::sdl {

bool ensureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error(std::string("SDL video could not start: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool ensureTtf() {
    // Remembers a failed start, so later calls return false without trying or logging again.
    static bool failed = false;
    if (TTF_WasInit()) return true;
    if (failed) return false;
    if (TTF_Init() != 0) {
        failed = true;
        log::error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::render::sdl
