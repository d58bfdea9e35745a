#pragma once
// Draws the UI's draw list into an SDL renderer: graphics in draw order with their world
// transforms (rotation, scale, mirroring), in the colours the list gives, clipped to the
// canvas viewport and RectMasks. What is drawn in which colour, and where the caret goes, is
// decided where the list is built (engine/ui/DrawList.h); this backend only rasterises.
//
// Sprites are rasterised at the size they cover on the screen and text blocks at their
// pixel font size; both are kept as textures, keyed by what they show, and reused while
// unchanged, so a label whose text does not change is not drawn again by SDL_ttf. Object
// scaling is taken in quarter-octave steps (a scale tween re-rasterises a few times, not
// every frame); the rest of the scaling is done when the texture is drawn. Textures not used
// for a while are freed. An upright texture whose size agrees with the pixels it covers is
// copied unscaled (SDL's scaled copy costs several times as much).
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderKeys.h"
#include "engine/render/ShownFrame.h"
#include "engine/render/sdl/TextRaster.h"
#include "engine/ui/Color.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTree.h"

namespace engine {
class Engine;
}

namespace engine::render::sdl {

struct RenderStats {
    int graphics = 0;           // graphics drawn
    int spritesRasterised = 0;  // sprite textures made this frame
    int textsRasterised = 0;    // text textures made this frame
    int scaledCopies = 0;       // textures drawn at a size other than their own
    std::size_t cachedTextures = 0;
    bool drawn = false;  // false: nothing visible changed and the frame was not drawn
};

// One SDL drawing call of a frame, as the renderer made it (for replaying a frame with plain
// SDL calls in a benchmark). Textures are the renderer's own and live while they are cached.
struct DrawCall {
    enum class Kind { Clear, Clip, Fill, Copy, CopyEx, Geometry };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;
    SDL_Color color{255, 255, 255, 255};  // colour and alpha modulation, or the fill colour
    SDL_Rect src{}, dst{};                // dst: copy target, fill or clip rectangle
    SDL_FRect dstF{};                     // CopyEx
    double angle = 0;
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    bool unclipped = false;            // Clip: the clip rectangle is removed
    std::vector<SDL_Vertex> vertices;  // Geometry
    std::vector<int> indices;
};

class SceneRenderer : private ui::TextMeasure {
  public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The colour behind everything (and of the letterbox bars) when no canvas of the scene
    // names a backdrop (ui::Canvas::setBackdrop).
    ui::Color clearColor = ui::Color(0, 0, 0, 1);

    // Lays the scene out for a width x height output and draws it. Does not present.
    void render(Engine& engine, int width, int height);
    // The same, but only when something visible changed since the last frame drawn: a graphic
    // moved, turned, scaled, faded, was recoloured, re-texted, re-sprited or refilled, one
    // came or went, the clip or the output size changed, or the caret blinked. Returns
    // whether it drew (the target then needs presenting). The scene is laid out either way.
    bool renderIfChanged(Engine& engine, int width, int height);
    // The next renderIfChanged draws whatever happened (the target's pixels were lost).
    void invalidate() { shown_.forget(); }
    const RenderStats& lastFrame() const { return stats_; }
    // While set, every SDL drawing call of the following frames is also appended to `calls`.
    void recordCalls(std::vector<DrawCall>* calls) { record_ = calls; }
    void clearCaches();

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::int64_t lastUsed = 0;
        int endX = 0, endTop = 0, endHeight = 0;  // text only
    };

    void draw();

    const Entry* spriteTexture(const ui::Sprite& s, int w, int h);
    const Entry* textTexture(const TextKey& key);
    SDL_Texture* whiteTexture();
    ui::TextExtent measure(const ui::DrawItem& item) override;
    void drawImage(const ui::DrawItem& item);
    // An opaque upright gradient as one fill per pixel row, with no texture; false when the
    // gradient must be drawn as a texture.
    bool drawGradientRows(const ui::Sprite& s, const ui::Rect& local, const Affine2& toScreen,
                          const ui::Color& color);
    void drawText(const ui::DrawItem& item);
    // Draws the part `src` of a texture onto the local rectangle `local`, through `toScreen`.
    void drawQuad(SDL_Texture* tex, const SDL_Rect& src, int texW, int texH, const ui::Rect& local,
                  const Affine2& toScreen, const ui::Color& color);
    void drawRadial(SDL_Texture* tex, const ui::Rect& local, const Affine2& toScreen,
                    const ui::Color& color, float amount, int origin, bool clockwise);
    void applyClip(const ui::Rect& clip);
    // The SDL calls, each recorded when recording.
    DrawCall* recorded(DrawCall::Kind kind);  // a new record, or null when not recording
    void sdlClip(const SDL_Rect* r);
    void sdlClear(SDL_Color c);
    void sdlFill(const SDL_Rect& r, SDL_Color c);
    void sdlCopy(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c);
    void sdlCopyEx(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                   const SDL_FPoint& centre, SDL_RendererFlip flip, SDL_Color c);
    void sdlGeometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni);
    void evict();

    SDL_Renderer* renderer_;
    bool software_ = false;  // SDL's software renderer: textures are plain surfaces
    FontCache fonts_;
    std::unordered_map<SpriteKey, Entry, SpriteKeyHash> sprites_;
    std::unordered_map<TextKey, Entry, TextKeyHash> texts_;
    SDL_Texture* white_ = nullptr;
    std::vector<ui::DrawItem> items_;
    ShownFrame shown_;  // the last frame drawn by renderIfChanged
    ui::Color clear_;   // this frame's: the scene's backdrop, else clearColor
    std::int64_t frame_ = 0;
    RenderStats stats_;
    std::vector<DrawCall>* record_ = nullptr;
    bool clipSet_ = false;
    SDL_Rect clip_{};
};

}  // namespace engine::render::sdl
