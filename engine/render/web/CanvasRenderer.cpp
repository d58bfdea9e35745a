/*
 * Draws the engine's UI draw list on a canvas of the page. The JavaScript functions keep the
 * context, the fonts' state and a table of offscreen images in Module.lexiCanvas, which
 * lexi_canvas_open has to create before the others can run; the C++ class decides what to make,
 * keep and paint. A frame goes through beginFrame, which builds the draw list with this renderer
 * as its text measurer, and then draw, which clips and paints item by item. Images cross the
 * boundary as integer ids, 0 meaning none. The two caches own these ids, so code that removes an
 * entry also has to free its id.
 */
#include "engine/render/web/CanvasRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DrawGeometry.h"
#include "engine/render/SpriteRaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// clang-format off
EM_JS(int, lexi_canvas_open, (const char* id), {
    const canvas = document.getElementById(UTF8ToString(id));
    if (!canvas) return 0;
    const ctx = canvas.getContext("2d", { alpha: false });
    if (!ctx) return 0;
    const scratch = document.createElement("canvas").getContext("2d");
    Module.lexiCanvas = { canvas, ctx, scratch, images: new Map(), nextId: 1 };
    Module.lexiCanvas.font = (bold, italic, px) =>
        (italic ? "italic " : "") + (bold ? "bold " : "") + px + "px 'DejaVu Sans'";
    Module.lexiCanvas.add = (image) => {
        const c = Module.lexiCanvas;
        const id = c.nextId++;
        c.images.set(id, image);
        return id;
    };
    return 1;
});
// Whether the page's fonts draw `text` now; when not, the faces it needs (those not loaded
// yet whose characters it uses) are fetched, and lexi_fonts_changed tells when they came.
EM_JS(int, lexi_font_ready, (int bold, const char* text), {
    const c = Module.lexiCanvas;
    if (!document.fonts) return 1;
    const s = UTF8ToString(text);
    let ready = 1;
    for (const face of document.fonts) {
        // Italic plays no part in the choice: a bold request looks at faces of weight "700", any
        // other request at the remaining ones.
        if (face.status === "loaded" || (face.weight === "700") !== !!bold) continue;
        // Parsed once and kept on the face. slice(2) drops the "U+", so "U+0000-00FF, U+0131"
        // becomes [0, 255] and [305, 305].
        if (!face.lexiRanges)
            face.lexiRanges = face.unicodeRange.split(",").map((r) => {
                const [lo, hi] = r.trim().slice(2).split("-").map((x) => parseInt(x, 16));
                return [lo, hi === undefined ? lo : hi];
            });
        let needed = false;
        // for...of walks whole code points, so a character outside the basic plane is tested once
        // and not as two surrogates.
        for (const ch of s) {
            const code = ch.codePointAt(0);
            if (face.lexiRanges.some(([lo, hi]) => code >= lo && code <= hi)) { needed = true; break; }
        }
        if (!needed) continue;
        // A face still loading also counts as not ready, but only an unloaded one is asked for, so
        // calling again starts no second fetch. A failed load sets no flag and causes no redraw.
        ready = 0;
        if (face.status === "unloaded") face.load().then(() => { c.fontsChanged = true; }, () => {});
    }
    return ready;
});
// Reading the flag clears it, so several faces that arrive between two calls are reported once.
EM_JS(int, lexi_fonts_changed, (), {
    const c = Module.lexiCanvas;
    if (!c.fontsChanged) return 0;
    c.fontsChanged = false;
    return 1;
});
// The canvas's size in device pixels, measured again only after it or the window changed
// (reading the layout each frame would make the browser lay the page out each frame).
EM_JS(void, lexi_canvas_page_size, (int* w, int* h), {
    const c = Module.lexiCanvas;
    if (!c.size) {
        // The watchers are installed once, with the first measurement. They only forget the size;
        // the next call measures it again.
        if (!c.watching) {
            c.watching = true;
            const forget = () => { c.size = null; };
            window.addEventListener("resize", forget);
            if (window.ResizeObserver) new ResizeObserver(forget).observe(c.canvas);
        }
        const ratio = window.devicePixelRatio || 1;
        // For example 375 CSS pixels at a ratio of 2.625 are 984.375, so 984. The lower bound of 1
        // keeps a canvas without layout size from giving a zero width or height.
        c.size = [Math.max(1, Math.round(c.canvas.clientWidth * ratio)),
                  Math.max(1, Math.round(c.canvas.clientHeight * ratio))];
    }
    HEAP32[w >> 2] = c.size[0];
    HEAP32[h >> 2] = c.size[1];
});
// The size is assigned only when it differs, because any assignment to a canvas's width or height
// wipes its pixels, and partial frames rely on those staying. The save at the end is the unclipped
// state that lexi_canvas_clip goes back to.
EM_JS(void, lexi_canvas_begin, (int w, int h, int x, int y, int aw, int ah, int r, int g, int b), {
    const { canvas, ctx } = Module.lexiCanvas;
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.imageSmoothingEnabled = true;
    ctx.fillStyle = "rgb(" + r + "," + g + "," + b + ")";
    ctx.fillRect(x, y, aw, ah);
    ctx.save();
});
// Pops the one state left on the stack by lexi_canvas_begin or by the last lexi_canvas_clip.
EM_JS(void, lexi_canvas_end, (), { Module.lexiCanvas.ctx.restore(); });
// A context's clip can only be narrowed, never widened, so the old one is dropped by restoring the
// saved state and saving it afresh. That keeps exactly one saved state between begin and end. The
// rectangle is in canvas pixels, hence the identity transform.
EM_JS(void, lexi_canvas_clip, (int x, int y, int w, int h), {
    const ctx = Module.lexiCanvas.ctx;
    ctx.restore();
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
});
EM_JS(int, lexi_canvas_image, (const unsigned* argb, int w, int h), {
    const image = document.createElement("canvas");
    image.width = w;
    image.height = h;
    const data = new ImageData(w, h);
    const out = data.data;
    const base = argb >> 2;
    for (let i = 0; i < w * h; ++i) {
        // ImageData wants bytes in the order R, G, B, A: 0x80336699 is written as 51, 102, 153,
        // 128. The unsigned shift keeps an alpha of 128 or more from turning negative.
        const p = HEAPU32[base + i];
        out[4 * i] = (p >>> 16) & 255;
        out[4 * i + 1] = (p >>> 8) & 255;
        out[4 * i + 2] = p & 255;
        out[4 * i + 3] = p >>> 24;
    }
    image.getContext("2d").putImageData(data, 0, 0);
    return Module.lexiCanvas.add(image);
});
// The bounding box's left and ascent are distances measured away from the origin, so they are
// negated into coordinates. With w = 100 and ink from 4 to 64, the text starts at (100 - 60) / 2 -
// 4 = 16, and its ink covers 20 to 80.
EM_JS(int, lexi_canvas_glyph, (const char* text, int bold, int px, const char* color, int w, int h), {
    const c = Module.lexiCanvas;
    const image = document.createElement("canvas");
    image.width = w;
    image.height = h;
    const g = image.getContext("2d");
    g.font = c.font(bold, false, px);
    g.fillStyle = UTF8ToString(color);
    g.textBaseline = "alphabetic";
    const s = UTF8ToString(text);
    const m = g.measureText(s);
    // Centre the ink, not the line box, so capitals sit in the middle of their tile.
    const left = -m.actualBoundingBoxLeft, right = m.actualBoundingBoxRight;
    const top = -m.actualBoundingBoxAscent, bottom = m.actualBoundingBoxDescent;
    g.fillText(s, (w - (right - left)) / 2 - left, (h - (bottom - top)) / 2 - top);
    return c.add(image);
});
// Makes a transparent image that lexi_canvas_block_text then fills, one segment at a time.
EM_JS(int, lexi_canvas_block, (int w, int h), {
    const image = document.createElement("canvas");
    image.width = w;
    image.height = h;
    return Module.lexiCanvas.add(image);
});
// The id must belong to an image still in the table. The y given is the baseline, not the top of
// the line.
EM_JS(void, lexi_canvas_block_text, (int id, const char* text, int bold, int italic, int px, const char* color, int x, int baseline), {
    const c = Module.lexiCanvas;
    const g = c.images.get(id).getContext("2d");
    g.font = c.font(bold, italic, px);
    g.fillStyle = UTF8ToString(color);
    g.textBaseline = "alphabetic";
    g.fillText(UTF8ToString(text), x, baseline);
});
// Writes three ints: ascent, descent as a negative number, and line height. Where the browser
// gives no font box, the factors stand in: 20 px gives 19, -5 and 24.
EM_JS(void, lexi_font_metrics, (int bold, int italic, int px, int* out), {
    const c = Module.lexiCanvas;
    c.scratch.font = c.font(bold, italic, px);
    const m = c.scratch.measureText("Hg");
    const ascent = Math.round(m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : px * 0.928);
    const descent = Math.round(m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : px * 0.236);
    HEAP32[out >> 2] = ascent;
    HEAP32[(out >> 2) + 1] = -descent;
    HEAP32[(out >> 2) + 2] = ascent + descent;
});
// Rounded to whole pixels, so widths of pieces need not add up to the width of the whole: two
// pieces of 10.4 give 20, together they give 21.
EM_JS(int, lexi_font_width, (int bold, int italic, int px, const char* text), {
    const c = Module.lexiCanvas;
    c.scratch.font = c.font(bold, italic, px);
    return Math.round(c.scratch.measureText(UTF8ToString(text)).width);
});
// Only drops the table's reference; the browser reclaims the canvas later. An id that is not in
// the table is ignored.
EM_JS(void, lexi_canvas_free, (int id), { Module.lexiCanvas.images.delete(id); });
// Draws the part (sx, sy, sw, sh) of an image, or fills with `color` when id is 0, over the
// local rectangle (x, y, w, h), y up, through the transform (a b c d tx ty); `fan` (n points,
// local) limits it to that polygon.
EM_JS(void, lexi_canvas_draw, (int id, const char* color, double alpha, double sx, double sy, double sw, double sh, double a, double b, double c, double d, double tx, double ty, double x, double y, double w, double h, const float* fan, int n), {
    const ctx = Module.lexiCanvas.ctx;
    ctx.save();
    ctx.globalAlpha = alpha;
    ctx.setTransform(a, b, c, d, tx, ty);
    if (n > 0) {
        // The points are packed x, y floats, so point i lies at base + 2 * i once the byte address
        // is divided by 4.
        const base = fan >> 2;
        ctx.beginPath();
        ctx.moveTo(HEAPF32[base], HEAPF32[base + 1]);
        for (let i = 1; i < n; ++i) ctx.lineTo(HEAPF32[base + 2 * i], HEAPF32[base + 2 * i + 1]);
        ctx.closePath();
        // Clipping comes before the flip below, while the transform still has y up, so the points
        // are used as they are. It narrows the item's own clip and is undone by the final restore.
        ctx.clip();
    }
    ctx.transform(1, 0, 0, -1, 0, 0);
    if (id === 0) {
        ctx.fillStyle = UTF8ToString(color);
        // After the flip the upper edge y + h has the smallest y: y = 10 and h = 30 fill from -40
        // to -10.
        ctx.fillRect(x, -(y + h), w, h);
    } else {
        const image = Module.lexiCanvas.images.get(id);
        if (image && sw > 0 && sh > 0) ctx.drawImage(image, sx, sy, sw, sh, x, -(y + h), w, h);
    }
    ctx.restore();
});
// clang-format on

namespace engine::render::web {

namespace {

// Leaves the alpha out. It is applied when drawing, so one cached image serves every step of a
// fade.
std::string cssColor(const ui::Color& c) {
    return "rgb(" + std::to_string(ui::Color::to8(c.r)) + "," +
           std::to_string(ui::Color::to8(c.g)) + "," + std::to_string(ui::Color::to8(c.b)) + ")";
}

// Multiplies each pixel's colour by `tint`, as a texture colour modulation does.
void applyTint(PixelImage& img, const ui::Color& tint) {
    const std::uint32_t tr = ui::Color::to8(tint.r), tg = ui::Color::to8(tint.g),
                        tb = ui::Color::to8(tint.b);
    if (tr == 255 && tg == 255 && tb == 255) return;
    for (std::uint32_t& p : img.pixels) {
        // Integer division rounds down: 200 under a tint of 128 becomes 100. The pixel's own alpha
        // is kept.
        const std::uint32_t r = ((p >> 16) & 255) * tr / 255, g = ((p >> 8) & 255) * tg / 255,
                            b = (p & 255) * tb / 255;
        p = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
}

// The browser's fonts, as the shared layout asks for them.
class CanvasFonts : public FontMetrics {
  public:
    std::optional<LineMetrics> metrics(const FontFace& face) override {
        int out[3] = {0, 0, 0};
        lexi_font_metrics(face.bold, face.italic, face.pixels, out);
        return LineMetrics{out[0], out[1], out[2]};
    }
    int width(const FontFace& face, const std::string& text) override {
        return lexi_font_width(face.bold, face.italic, face.pixels, text.c_str());
    }
};

// With id 0 the colour fills the rectangle and the source part is not used; otherwise sx, sy, sw
// and sh select pixels of the image and the colour is not used.
struct Quad {
    int id = 0;
    std::string color;
    float alpha = 1;
    float sx = 0, sy = 0, sw = 0, sh = 0;
};

void drawQuad(const Quad& q, const ui::Rect& local, const Affine2& T,
              const std::vector<Vec2>& fan = {}) {
    // Written as a negation so that a NaN alpha is skipped too.
    if (!(q.alpha > 0)) return;
    // An empty fan is passed as zero points, which means no polygon limit. The pointer to the
    // first x relies on Vec2 being two adjacent floats.
    lexi_canvas_draw(q.id, q.color.c_str(), q.alpha, q.sx, q.sy, q.sw, q.sh, T.a, T.b, T.c, T.d,
                     T.tx, T.ty, local.x, local.y, local.width, local.height,
                     fan.empty() ? nullptr : &fan[0].x, static_cast<int>(fan.size()));
}

}  // namespace

// Opening replaces the page's single Module.lexiCanvas together with its image table, so ids made
// before it no longer refer to anything.
CanvasRenderer::CanvasRenderer(std::string canvasId) : canvasId_(std::move(canvasId)) {
    if (!lexi_canvas_open(canvasId_.c_str()))
        log::error("The page has no canvas '" + canvasId_ + "' with a 2D context");
}

// Entries hold bare ids and free nothing themselves, so the page's images are released here.
CanvasRenderer::~CanvasRenderer() {
    for (auto& [k, e] : sprites_) lexi_canvas_free(e.id);
    for (auto& [k, e] : texts_) lexi_canvas_free(e.id);
}

Vec2 CanvasRenderer::pageSize() const {
    int w = 1, h = 1;
    lexi_canvas_page_size(&w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Returns null both when the sprite has no image and when the frame's time for new images is
// spent. The pointer stays good while others are inserted, as unordered_map does not move its
// elements, but not once the entry is erased.
const CanvasRenderer::Entry* CanvasRenderer::spriteImage(const ui::Sprite& s, int w, int h,
                                                         const ui::Color& tint) {
    // The alpha is fixed at 1 and the name cleared, so neither a fade nor a different name makes a
    // second copy of the same picture.
    SpriteKey key{s, w, h, tint.withAlpha(1).rgbHex()};
    key.sprite.name.clear();
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return it->second.id ? &it->second : nullptr;
    }
    // Asked only after the lookup, so images already made are still drawn. Nothing is stored on
    // refusal, which lets a later frame try again.
    if (overBudget()) return nullptr;
    Entry e;
    e.lastUsed = frame_;
    if (s.kind == ui::SpriteKind::Glyph) {
        // The text size is a share of the height: h = 64 and 0.6 give 38.4, so 38 px. The result
        // is at least 1 px.
        const int fontPx =
            std::max(1, static_cast<int>(std::lround(h * std::clamp(s.textSize, 0.05f, 2.0f))));
        const ui::Color c(s.fill.r * tint.r, s.fill.g * tint.g, s.fill.b * tint.b, 1);
        e.id = lexi_canvas_glyph(s.text.c_str(), s.bold, fontPx, cssColor(c).c_str(), w, h);
        e.w = w;
        e.h = h;
    } else {
        PixelImage img = rasterizeSprite(s, w, h);
        if (!img.empty()) {
            applyTint(img, tint);
            e.id = lexi_canvas_image(img.pixels.data(), img.width, img.height);
            e.w = img.width;
            e.h = img.height;
        }
    }
    // An empty raster is stored as well, with id 0, so it is not attempted again each frame.
    auto [it, inserted] = sprites_.emplace(std::move(key), e);
    return it->second.id ? &it->second : nullptr;
}

// Unlike spriteImage this returns an entry even when its id is 0, so callers have to test the id.
// Null means only that the frame's time is spent.
const CanvasRenderer::Entry* CanvasRenderer::textImage(const TextKey& key) {
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (overBudget()) return nullptr;
    const TextRequest req = textRequestFor(key);
    CanvasFonts fonts;
    const TextLayout layout = layoutText(req, fonts);
    // A character beyond the game's own (a player's name) has its face fetched; the block
    // is drawn again once it came (see dropFontImages).
    for (const LaidLine& line : layout.lines)
        for (const LaidSegment& s : line.segments) {
            const FontFace& face = layout.faces[static_cast<std::size_t>(s.run)];
            // The answer is not needed: the text is drawn now with the fonts at hand, and the call
            // is made for the fetch it starts.
            lexi_font_ready(face.bold, s.text.c_str());
        }
    Entry e;
    e.lastUsed = frame_;
    if (layout.width > 0 && layout.height > 0) {
        // A larger block is cut at 2048 pixels on the right and at the bottom, not scaled down.
        // The end positions stored below still come from the full layout.
        e.w = std::min(layout.width, 2048);
        e.h = std::min(layout.height, 2048);
        e.id = lexi_canvas_block(e.w, e.h);
        for (const LaidLine& line : layout.lines) {
            if (line.top >= e.h) break;
            for (const LaidSegment& s : line.segments) {
                // Segments of spaces only have no ink, so the call into the page is saved.
                if (s.text.find_first_not_of(' ') == std::string::npos) continue;
                const ui::TextRun& run = layout.runs[static_cast<std::size_t>(s.run)];
                const FontFace& face = layout.faces[static_cast<std::size_t>(s.run)];
                lexi_canvas_block_text(e.id, s.text.c_str(), face.bold, face.italic, face.pixels,
                                       cssColor(run.color).c_str(), line.x + s.x,
                                       line.top + line.ascent);
            }
        }
    }
    // Kept in the entry so that a later measure finding the text in the cache needs no new layout.
    e.endX = layout.endX;
    e.endTop = layout.endTop;
    e.endHeight = layout.endHeight;
    return &texts_.emplace(key, e).first->second;
}

void CanvasRenderer::applyClip(const ui::Rect& clip) {
    // Rounded outwards so no partly covered pixel is lost: 10.3 to 20.6 becomes 10 to 21.
    const int x0 = static_cast<int>(std::floor(clip.xMin())),
              y0 = static_cast<int>(std::floor(clip.yMin()));
    const int x1 = static_cast<int>(std::ceil(clip.xMax())),
              y1 = static_cast<int>(std::ceil(clip.yMax()));
    const ui::Rect r{static_cast<float>(x0), static_cast<float>(y0),
                     static_cast<float>(std::max(0, x1 - x0)),
                     static_cast<float>(std::max(0, y1 - y0))};
    // Neighbouring items often share a clip, and setting it again would cost a restore, a save and
    // a path. clip_ counts only while clipSet_ is true.
    if (clipSet_ && r.x == clip_.x && r.y == clip_.y && r.width == clip_.width &&
        r.height == clip_.height)
        return;
    lexi_canvas_clip(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    clip_ = r;
    clipSet_ = true;
}

void CanvasRenderer::drawImage(const ui::DrawItem& item) {
    const ui::Image& img = *item.image;
    const ui::Rect& r = item.rect;
    const Affine2 T = item.node.mapping.canvasToScreenMatrix() * item.node.toCanvas;
    // rs only chooses how many pixels the raster gets; T alone decides where and how large it
    // appears.
    const float rs = item.node.mapping.scale * quantisedScale(item.node.toCanvas);

    Quad q;
    q.alpha = item.color.a;
    int tw = 1, th = 1;
    const ui::Sprite& sp = img.sprite();
    const bool plain = !sp.valid() || sp.kind == ui::SpriteKind::Plain;
    if (plain) {
        q.color = cssColor(item.color);
    } else {
        const Entry* e =
            spriteImage(sp, rasterPixels(r.width, rs), rasterPixels(r.height, rs), item.color);
        // Skipped without being counted: there is either no picture or no time to make it in this
        // frame.
        if (!e) return;
        q.id = e->id;
        tw = e->w;
        th = e->h;
    }
    q.sw = static_cast<float>(tw);
    q.sh = static_cast<float>(th);
    ++graphics_;
    const float f = img.fillAmount();
    switch (img.fillMethod()) {
        case ui::FillMethod::None:
            drawQuad(q, r, T);
            return;
        case ui::FillMethod::Radial:
            if (f >= 0.9999f) {
                drawQuad(q, r, T);
            } else {
                const auto fan = radialFillOutline(r, f, static_cast<int>(img.fillOrigin()),
                                                   img.fillClockwise());
                // The test is needed because drawQuad takes an empty fan as no limit and would
                // draw the whole image.
                if (!fan.empty()) drawQuad(q, r, T, fan);
            }
            return;
        case ui::FillMethod::Horizontal:
        case ui::FillMethod::Vertical:
            // Draws just the filled part, with the matching part of the image as its source, so
            // the picture is cut and not squeezed. Without a part nothing is drawn.
            if (const auto fill = linearFillPart(img, r, tw, th, plain)) {
                q.sx = static_cast<float>(fill->sx);
                q.sy = static_cast<float>(fill->sy);
                q.sw = static_cast<float>(fill->sw);
                q.sh = static_cast<float>(fill->sh);
                drawQuad(q, fill->part, T);
            }
            return;
    }
}

ui::TextExtent CanvasRenderer::measure(const ui::DrawItem& item) {
    const float rs = item.node.mapping.scale * quantisedScale(item.node.toCanvas);
    const TextKey key = textKeyFor(item, rs);
    const Entry* e = textImage(key);
    // An empty extent also results when the text was put off for lack of time; deferred_ then
    // makes a later frame measure it again.
    if (!e || !e->id) return {};
    return textExtentOf(*e, rs);
}

void CanvasRenderer::drawText(const ui::DrawItem& item) {
    const Affine2 T = item.node.mapping.canvasToScreenMatrix() * item.node.toCanvas;
    // The block is read back as a cache entry, so entries must not be erased between building the
    // draw list and drawing it. Eviction therefore comes after the drawing.
    if (const auto* e = static_cast<const Entry*>(item.extent.block); e && e->id) {
        ++graphics_;
        // The block is drawn in the text's colours; only the alpha is applied here.
        Quad q;
        q.id = e->id;
        q.alpha = item.color.a;
        q.sw = static_cast<float>(e->w);
        q.sh = static_cast<float>(e->h);
        drawQuad(q, item.rect, T);
    }
    // Independent of the block, so a caret shows in a text that has no image.
    if (item.caret) {
        Quad q;
        q.color = cssColor(item.color);
        q.alpha = item.color.a;
        drawQuad(q, *item.caret, T);
    }
}

void CanvasRenderer::evict() {
    // Counted over both caches before either shrinks, so both are judged by the same total.
    const std::size_t cached = sprites_.size() + texts_.size();
    auto release = [](Entry& e) {
        if (e.id) lexi_canvas_free(e.id);
    };
    evictIdle(sprites_, cached, frame_, release);
    evictIdle(texts_, cached, frame_, release);
}

void CanvasRenderer::dropFontImages() {
    if (!lexi_fonts_changed()) return;
    for (auto& [k, e] : texts_)
        if (e.id) lexi_canvas_free(e.id);
    texts_.clear();
    // Of the sprites only glyphs are drawn with the page's fonts; the others stay cached.
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->first.sprite.kind != ui::SpriteKind::Glyph) {
            ++it;
            continue;
        }
        if (it->second.id) lexi_canvas_free(it->second.id);
        it = sprites_.erase(it);
    }
    shown_.forget();
}

// The order matters. Font images are dropped before the list is built, since its items can refer
// to cached blocks, and the clock, deferred_ and frame_ are set first because measuring text
// already uses the budget and stamps entries.
Vec2 CanvasRenderer::beginFrame(Engine& engine) {
    dropFontImages();
    frameStart_ = emscripten_get_now();
    deferred_ = false;
    ++frame_;
    const Vec2 size = pageSize();
    ui::buildDrawList(engine, size, *this, items_);
    clear_ = ui::backdropOf(engine).value_or(clearColor);
    return size;
}

void CanvasRenderer::render(Engine& engine) {
    const Vec2 size = beginFrame(engine);
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    shown_.forget();  // not kept: the next renderIfChanged draws all
    draw(width, height, std::nullopt);
    deferred_ = false;
}

bool CanvasRenderer::overBudget() {
    if (rasterBudgetMs_ <= 0) return false;
    // Once the time is spent, the rest of the frame is refused without another look at the clock.
    // The check comes before an image is made, so one begun at 3.9 ms of a 4 ms budget is still
    // finished.
    if (!deferred_ && emscripten_get_now() - frameStart_ <= rasterBudgetMs_) return false;
    deferred_ = true;
    return true;
}

double CanvasRenderer::renderIfChanged(Engine& engine) {
    const Vec2 size = beginFrame(engine);
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    // No value means the whole canvas has to be drawn; an empty rectangle means that nothing
    // changed.
    std::optional<ui::Rect> area = shown_.changedArea(items_, width, height, clear_);
    if (area) {
        // Whole pixels, inside the canvas.
        const float x0 = std::max(0.0f, std::floor(area->xMin())),
                    y0 = std::max(0.0f, std::floor(area->yMin()));
        const float x1 = std::min(static_cast<float>(width), std::ceil(area->xMax())),
                    y1 = std::min(static_cast<float>(height), std::ceil(area->yMax()));
        area = ui::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        // With images put off, the frame goes on even if nothing changed, so that the forget below
        // makes the next one draw in full. On the early way out evict still runs, letting idle
        // images go while the screen stands still.
        if (area->empty() && !deferred_) {
            graphics_ = 0;
            evict();
            return 0;
        }
    }
    shown_.keep(items_, width, height, clear_);
    // Drawing can itself put images off, so deferred_ is tested only afterwards.
    draw(width, height, area);
    // What was left for later is drawn by the next frame, whole.
    if (deferred_) shown_.forget();
    return area ? static_cast<double>(area->width) * area->height
                : static_cast<double>(width) * height;
}

void CanvasRenderer::draw(int width, int height, const std::optional<ui::Rect>& area) {
    graphics_ = 0;
    const ui::Rect all{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const ui::Rect& a = area ? *area : all;
    lexi_canvas_begin(width, height, static_cast<int>(a.x), static_cast<int>(a.y),
                      static_cast<int>(a.width), static_cast<int>(a.height),
                      ui::Color::to8(clear_.r), ui::Color::to8(clear_.g), ui::Color::to8(clear_.b));
    // lexi_canvas_begin leaves the context unclipped, so the clip remembered from the last frame
    // no longer holds.
    clipSet_ = false;
    for (const ui::DrawItem& item : items_) {
        // Items wholly outside the part drawn keep the pixels they left there.
        if (area && screenBoundsOf(item).intersect(*area).empty()) continue;
        // Narrowed to the area because only that part was cleared; a translucent item reaching
        // beyond it would otherwise be blended a second time over its old pixels.
        applyClip(area ? item.node.clip.intersect(*area) : item.node.clip);
        if (item.image)
            drawImage(item);
        else if (item.text)
            drawText(item);
    }
    lexi_canvas_end();
    evict();
}

}  // namespace engine::render::web
