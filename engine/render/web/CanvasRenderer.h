#pragma once
// Draws the UI's draw list on the page's HTML canvas through its 2D context. The 2D context
// rather than WebGL: it draws every transform (rotation, mirroring, skew) with one
// setTransform, clips to any path, and draws text with the browser's own font engine, so
// this backend stays small; the frame of a word game is a few hundred images.
//
// As on the desktop, sprites are rasterised on the CPU (engine/render/SpriteRaster.h) at the
// size they cover, tinted in their final colour, and kept as offscreen canvases keyed by what
// they show; text blocks are laid out by the shared layout (engine/render/TextLayout.h),
// measured and drawn with the canvas in the DejaVu web fonts, and kept the same way (a text
// needing characters of the font the page has not fetched yet asks for them, and is drawn
// again when they came). Images
// not used for a while are dropped. The canvas is kept at the page's size in device pixels,
// so it is sharp on high-density screens; the layout letterboxes the portrait frame.
//
// The canvas keeps its pixels between frames, so a live frame draws only where its draw list
// differs from the last one drawn (a moved tile: where it was and where it is), and a frame
// that shows what is already there draws nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderKeys.h"
#include "engine/render/ShownFrame.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Color.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Engine;
}

namespace engine::render::web {

class CanvasRenderer : private ui::TextMeasure {
  public:
    // Draws on the page's canvas with this element id.
    explicit CanvasRenderer(std::string canvasId = "canvas");
    ~CanvasRenderer() override;
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // The colour behind everything (and of the letterbox bars) when no canvas of the scene
    // names a backdrop (ui::Canvas::setBackdrop).
    ui::Color clearColor = ui::Color(0, 0, 0, 1);

    // The canvas's size in device pixels as the page lays it out now (its backing store is
    // resized to it on the next render).
    Vec2 pageSize() const;
    // Lays the scene out for the canvas and draws all of it.
    void render(Engine& engine);
    // Lays the scene out and draws the part of the canvas that changed since the last frame
    // drawn; returns the number of device pixels drawn (0: nothing changed).
    double renderIfChanged(Engine& engine);
    // At most this many milliseconds of a renderIfChanged go to making new images (0: no
    // limit); the images left over are made by the next frames, which draw them once made.
    // A screen full of new images (a scene's first frames) then keeps no frame long.
    void setRasterBudget(double ms) { rasterBudgetMs_ = ms; }
    // Graphics drawn by the last render.
    int lastGraphics() const { return graphics_; }

  private:
    struct Entry {
        int id = 0;  // the page's image
        int w = 0, h = 0;
        std::int64_t lastUsed = 0;
        int endX = 0, endTop = 0, endHeight = 0;  // text only
    };
    const Entry* spriteImage(const ui::Sprite& s, int w, int h, const ui::Color& tint);
    const Entry* textImage(const TextKey& key);
    ui::TextExtent measure(const ui::DrawItem& item) override;
    void drawImage(const ui::DrawItem& item);
    void drawText(const ui::DrawItem& item);
    void applyClip(const ui::Rect& clip);
    // Draws the draw list over `area` (screen pixels), or over all of the canvas.
    void draw(int width, int height, const std::optional<ui::Rect>& area);
    void evict();
    // When fonts came that texts drawn before were waiting for, drops the images drawn with
    // them and the frame kept, so all is drawn anew.
    void dropFontImages();
    // What both ways of drawing a frame start with: the frame's clock and count, and the draw
    // list built for the page's size, which it returns.
    Vec2 beginFrame(Engine& engine);
    // Whether this frame's time for new images is spent (renderIfChanged only).
    bool overBudget();

    std::string canvasId_;
    std::unordered_map<SpriteKey, Entry, SpriteKeyHash> sprites_;
    std::unordered_map<TextKey, Entry, TextKeyHash> texts_;
    std::vector<ui::DrawItem> items_;
    std::int64_t frame_ = 0;
    int graphics_ = 0;
    ui::Rect clip_{};
    bool clipSet_ = false;
    ShownFrame shown_;  // the last frame drawn by renderIfChanged
    ui::Color clear_;   // this frame's: the scene's backdrop, else clearColor
    double rasterBudgetMs_ = 0, frameStart_ = 0;
    bool deferred_ = false;  // images were left for the next frame
};

}  // namespace engine::render::web
