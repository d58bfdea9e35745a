#pragma once
// Process-wide start-up of the SDL parts the renderer uses. Each returns whether the part is
// ready; a failure is logged once.
namespace engine::render::sdl {

bool ensureVideo();  // SDL video and events (a window needs it; offscreen drawing does not)
bool ensureTtf();    // SDL_ttf

}  // namespace engine::render::sdl
