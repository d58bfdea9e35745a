// The peer of the game's cold start: a minimal SDL2 + SDL2_ttf + SDL2_image program that draws
// one line of text onto a picture of the given size and writes it as a PNG.
//   startup_peer OUT.png WIDTH HEIGHT FONT.ttf
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: startup_peer OUT.png WIDTH HEIGHT FONT.ttf\n");
        return 2;
    }
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    if (SDL_Init(0) != 0 || TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG) == 0) return 1;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    TTF_Font* font = TTF_OpenFont(argv[4], 48);
    if (!picture || !font) return 1;
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 0x2a, 0x3f, 0x8f));
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "CLASSIC", SDL_Color{255, 255, 255, 255});
    if (!text) return 1;
    SDL_Rect at{(w - text->w) / 2, h / 4, text->w, text->h};
    SDL_BlitSurface(text, nullptr, picture, &at);
    const int rc = IMG_SavePNG(picture, argv[1]) == 0 ? 0 : 1;
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    SDL_FreeSurface(picture);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return rc;
}
