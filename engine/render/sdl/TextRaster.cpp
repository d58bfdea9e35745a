/*
 * Turns text into ARGB8888 surfaces on the CPU. rasterizeText lets the shared layout measure
 * through CacheMetrics, renders each laid-out segment with SDL_ttf and merges them into one block
 * with blitOver; rasterizeGlyph does the same for one short string, centred by its ink. Both take
 * their fonts from a FontCache, which may resize a font it handed out earlier, so a font is
 * fetched again right before it is used.
 */
#include "engine/render/sdl/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/sdl/SdlContext.h"

namespace engine::render::sdl {

namespace {

constexpr int kMaxSurface = 2048;  // 16 MB at most per text block

SDL_Color toSdl(const ui::Color& c) {
    return {ui::Color::to8(c.r), ui::Color::to8(c.g), ui::Color::to8(c.b), ui::Color::to8(c.a)};
}

// Starts out fully transparent, which blitOver relies on to copy the first pixel that lands on a
// spot unblended. Null when SDL cannot make the surface.
SDL_Surface* newSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// The surface in ARGB8888 (the same one when it already is; else a converted copy, and the
// original is freed).
SDL_Surface* asArgb(SDL_Surface* s) {
    // Null passes straight through, so the result of a failed text render can be handed in
    // unchecked.
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

// A missing font, empty text or a failed measurement counts as width 0, so the layout goes on
// without it.
int measure(TTF_Font* f, const std::string& s) {
    if (!f || s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

// Entries with a null font record failed opens and have nothing to close. SDL_ttf must still be
// running here.
FontCache::~FontCache() {
    for (auto& [key, open] : fonts_)
        if (open.font) TTF_CloseFont(open.font);
}

// The size is not part of the key: asking for 20 and then 32 pixels of one face resizes the same
// TTF_Font, so the pointer from the first call then measures at 32 as well.
TTF_Font* FontCache::get(bool bold, bool italic, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const std::string path = fontPath(bold);
    const auto key = std::make_tuple(path, italic);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        Open& open = it->second;
        if (!open.font || open.size == pixelSize) return open.font;
        // On failure the stored size stays as it was, so the next request for the new size tries
        // again.
        if (TTF_SetFontSize(open.font, pixelSize) != 0) {
            log::error("font size could not be set: " + path + ": " + TTF_GetError());
            return nullptr;
        }
        open.size = pixelSize;
        return open.font;
    }
    if (!ensureTtf()) return nullptr;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        // Keyed by path alone, so the upright and italic entries of one file log a single failure
        // between them.
        if (!failed_[path]) log::error("font could not be opened: " + path + ": " + TTF_GetError());
        failed_[path] = true;
    } else if (italic) {
        TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
    }
    // A null font is stored too; later calls then return null without opening the file again.
    fonts_[key] = {f, pixelSize};
    return f;
}

// Clips the source to the destination first. A source 10 wide at x = -3 on a wide destination
// covers columns 0 to 6 and reads source columns 3 to 9.
void blitOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    if (!dst || !src) return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    if (x0 >= x1 || y0 >= y1) return;
    SDL_LockSurface(dst);
    SDL_LockSurface(src);
    for (int yy = y0; yy < y1; ++yy) {
        // The pitch is in bytes and may include padding, so the row is found on a byte pointer
        // before the cast to pixels.
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                   static_cast<std::ptrdiff_t>(yy) * dst->pitch);
        const auto* s = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(src->pixels) +
            static_cast<std::ptrdiff_t>(yy - y) * src->pitch);
        for (int xx = x0; xx < x1; ++xx) {
            const std::uint32_t sp = s[xx - x];
            if ((sp >> 24) == 0) continue;
            std::uint32_t& dp = d[xx];
            // An empty destination pixel takes the source as it is, colour and alpha unchanged;
            // blending is needed only over something already drawn.
            dp = (dp >> 24) == 0 ? sp : blendOver(dp, sp);
        }
    }
    SDL_UnlockSurface(src);
    SDL_UnlockSurface(dst);
}

namespace {

// The fonts of a FontCache, as the shared layout asks for them.
class CacheMetrics : public FontMetrics {
  public:
    explicit CacheMetrics(FontCache& fonts) : fonts_(fonts) {}
    // Goes through the cache on each call, which sets the shared font to this face's size before
    // it is measured or drawn.
    TTF_Font* font(const FontFace& face) { return fonts_.get(face.bold, face.italic, face.pixels); }
    std::optional<LineMetrics> metrics(const FontFace& face) override {
        TTF_Font* f = font(face);
        if (!f) return std::nullopt;
        return LineMetrics{TTF_FontAscent(f), TTF_FontDescent(f), TTF_FontLineSkip(f)};
    }
    int width(const FontFace& face, const std::string& text) override {
        return measure(font(face), text);
    }

  private:
    FontCache& fonts_;
};

}  // namespace

TextBlock rasterizeText(FontCache& fonts, const TextRequest& req) {
    TextBlock block;
    CacheMetrics metrics(fonts);
    const TextLayout layout = layoutText(req, metrics);
    // Nothing to draw: the block keeps its null surface and zero sizes.
    if (layout.width <= 0 || layout.height <= 0) return block;
    const int bw = std::min(layout.width, kMaxSurface), bh = std::min(layout.height, kMaxSurface);
    SDL_Surface* out = newSurface(bw, bh);
    if (!out) {
        log::error(std::string("text surface could not be made: ") + SDL_GetError());
        return block;
    }
    for (const LaidLine& line : layout.lines) {
        if (line.top >= bh) break;  // below the cut
        for (const LaidSegment& s : line.segments) {
            // Fetched for each segment, because measuring or an earlier segment may have left the
            // shared font at another size.
            TTF_Font* f = metrics.font(layout.faces[static_cast<std::size_t>(s.run)]);
            if (!f || s.text.empty() || s.text.find_first_not_of(' ') == std::string::npos)
                continue;
            SDL_Surface* glyphs = asArgb(TTF_RenderUTF8_Blended(
                f, s.text.c_str(), toSdl(layout.runs[static_cast<std::size_t>(s.run)].color)));
            if (!glyphs) continue;
            // Puts every segment on the line's baseline: with a line ascent of 30 and a font
            // ascent of 20, the smaller text starts 10 pixels lower.
            blitOver(out, glyphs, line.x + s.x, line.top + (line.ascent - TTF_FontAscent(f)));
            SDL_FreeSurface(glyphs);
        }
    }
    block.endX = layout.endX;
    block.endTop = layout.endTop;
    block.endHeight = layout.endHeight;
    block.surface = out;
    block.width = bw;
    block.height = bh;
    return block;
}

// Returns null only when the box surface cannot be made; empty text, a missing font or a failed
// render gives a blank box. The caller frees the surface.
SDL_Surface* rasterizeGlyph(FontCache& fonts, const std::string& text, bool bold, int fontPixels,
                            ui::Color color, int boxWidth, int boxHeight) {
    const int bw = std::clamp(boxWidth, 1, kMaxSurface), bh = std::clamp(boxHeight, 1, kMaxSurface);
    SDL_Surface* out = newSurface(bw, bh);
    if (!out || text.empty()) return out;
    TTF_Font* f = fonts.get(bold, false, fontPixels);
    if (!f) return out;
    SDL_Surface* g = asArgb(TTF_RenderUTF8_Blended(f, text.c_str(), toSdl(color)));
    if (!g) return out;
    // Centre the ink, not the line box, so capitals sit in the middle of their tile.
    int minX = g->w, minY = g->h, maxX = -1, maxY = -1;
    SDL_LockSurface(g);
    for (int y = 0; y < g->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(g->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * g->pitch);
        // Finds the box around pixels with alpha above 16, so faint antialiased edges do not shift
        // the centring.
        for (int x = 0; x < g->w; ++x)
            if ((row[x] >> 24) > 16) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    }
    SDL_UnlockSurface(g);
    // No pixel counted as ink, so the whole rendered surface is centred instead.
    if (maxX < 0) {
        minX = minY = 0;
        maxX = g->w - 1;
        maxY = g->h - 1;
    }
    const int inkW = maxX - minX + 1, inkH = maxY - minY + 1;
    // Subtracting minX moves the ink, not the surface, to the centre: in a box 64 wide, ink 20
    // wide that starts at column 3 gives x = 22 - 3 = 19, which leaves 22 pixels free on both
    // sides.
    blitOver(out, g, (bw - inkW) / 2 - minX, (bh - inkH) / 2 - minY);
    SDL_FreeSurface(g);
    return out;
}

}  // namespace engine::render::sdl
