/*
 * Draws the engine's UI tree through an SDL renderer, keeping rasterised sprites and texts as
 * textures between frames. render() and renderIfChanged() build the draw list into items_, then
 * draw() clears the output, draws the items in order under their clips and evicts idle textures.
 * Text is rasterised while it is measured, and drawText() picks the result up through a pointer in
 * the item, so cache entries must outlive the drawing of the list. frame_ stamps the entries used,
 * which is what eviction goes by. Drawing calls pass through the sdl... helpers, which can also
 * record them.
 */
#include "engine/render/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DrawGeometry.h"
#include "engine/render/SpriteRaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::render::sdl {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The surface stays the caller's to free, and so does the returned texture to destroy. Null on
// failure, after logging.
SDL_Texture* makeTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (!t) {
        log::error(std::string("texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Linear filtering smooths textures that are drawn scaled or turned.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Texture* makeTexture(SDL_Renderer* r, const PixelImage& img) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       img.width, img.height);
    if (!t) {
        log::error(std::string("texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    // The last argument is the length of a row in bytes, four per pixel: 100 pixels make 400. SDL
    // copies the pixels, so the image may go afterwards.
    SDL_UpdateTexture(t, nullptr, img.pixels.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// The sprite painted into a new streaming texture; null for sprites drawn elsewhere.
SDL_Texture* paintedTexture(SDL_Renderer* r, const ui::Sprite& s, int w, int h) {
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) {
        log::error(std::string("texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    bool painted = false;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        // SDL gives the pitch in bytes and the rasteriser wants pixels. It can be larger than w,
        // so rows must not be assumed to touch.
        painted = rasterizeSpriteInto(s, w, h, static_cast<std::uint32_t*>(pixels),
                                      static_cast<std::size_t>(pitch) / 4);
        SDL_UnlockTexture(t);
    }
    // Reached with false when the lock failed or the sprite was not painted. The texture's
    // contents are then undefined, so it is thrown away.
    if (!painted) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Color sdlColor(const ui::Color& c) {
    return {ui::Color::to8(c.r), ui::Color::to8(c.g), ui::Color::to8(c.b), ui::Color::to8(c.a)};
}

// The screen pixels that the local rectangle covers under `toScreen` when that is upright (no
// turn, no mirror, no skew; canvas y up, screen y down), each edge rounded to the nearest
// whole pixel. Sprite sizes and destinations both come from here, so a sprite's texture is
// exactly as large as what it covers and neighbouring tiles neither gap nor overlap.
std::optional<SDL_Rect> uprightBox(const ui::Rect& local, const Affine2& T) {
    // Written as negations so that a NaN scale is turned down too.
    if (!(T.a > 0) || !(T.d < 0)) return std::nullopt;
    // The tolerance grows with the scale: at T.a = 2, a T.b of up to 0.00002 still counts as
    // upright.
    if (std::fabs(T.b) > 1e-5f * T.a || std::fabs(T.c) > 1e-5f * -T.d) return std::nullopt;
    auto edge = [](float offset, float scale, float at) {
        return static_cast<int>(
            std::lround(static_cast<double>(offset) + static_cast<double>(scale) * at));
    };
    // Each edge is rounded by itself, not the width: 10.4 to 20.6 gives 10 to 21, and a neighbour
    // starting at 20.6 also starts at 21.
    const int x0 = edge(T.tx, T.a, local.xMin()), x1 = edge(T.tx, T.a, local.xMax());
    // Local y points up, so yMax is the top edge on the screen.
    const int y0 = edge(T.ty, T.d, local.yMax()), y1 = edge(T.ty, T.d, local.yMin());
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // If SDL cannot describe the renderer it is treated as not being a software one.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SceneRenderer::~SceneRenderer() {
    // The SDL renderer is not owned here and must still exist at this point, since destroying it
    // would take its textures along.
    clearCaches();
    if (white_) SDL_DestroyTexture(white_);
}

void SceneRenderer::clearCaches() {
    // Entries without a texture are normal: failed and empty results are cached as well.
    for (auto& [k, e] : sprites_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    sprites_.clear();
    texts_.clear();
}

// Made on first use and tried again on the next call if that failed. drawQuad() knows this texture
// by its pointer and fills a rectangle instead when the target is upright.
SDL_Texture* SceneRenderer::whiteTexture() {
    if (!white_) {
        PixelImage img;
        img.width = img.height = 4;
        img.pixels.assign(16, 0xFFFFFFFFu);
        white_ = makeTexture(renderer_, img);
    }
    return white_;
}

const SceneRenderer::Entry* SceneRenderer::spriteTexture(const ui::Sprite& s, int w, int h) {
    SpriteKey key{s, w, h};
    // The name does not affect the picture, so sprites that differ only in name share one texture.
    key.sprite.name.clear();
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        // A remembered failure returns null at once, without rasterising again while the entry
        // stays cached.
        return it->second.texture ? &it->second : nullptr;
    }
    Entry e;
    e.lastUsed = frame_;
    if (s.kind == ui::SpriteKind::Glyph) {
        // The font size is a share of the height: h = 40 with textSize 0.5 gives 20 pixels. The
        // share is held to 0.05 to 2, the result to at least 1.
        const int fontPx =
            std::max(1, static_cast<int>(std::lround(h * std::clamp(s.textSize, 0.05f, 2.0f))));
        if (SDL_Surface* surf = rasterizeGlyph(fonts_, s.text, s.bold, fontPx, s.fill, w, h)) {
            e.texture = makeTexture(renderer_, surf);
            e.w = surf->w;
            e.h = surf->h;
            SDL_FreeSurface(surf);
        }
    } else if (software_) {
        // The software renderer's streaming textures are plain surfaces: the sprite is
        // painted straight into the texture, with no picture of its size in between.
        e.texture = paintedTexture(renderer_, s, w, h);
        if (e.texture) {
            e.w = w;
            e.h = h;
        }
    } else {
        // Other renderers get a finished picture, uploaded once into a static texture. An empty
        // picture leaves the entry without one.
        const PixelImage img = rasterizeSprite(s, w, h);
        if (!img.empty()) {
            e.texture = makeTexture(renderer_, img);
            e.w = img.width;
            e.h = img.height;
        }
    }
    ++stats_.spritesRasterised;
    // Stored even without a texture, so that a sprite that cannot be made is not tried every
    // frame.
    auto [it, inserted] = sprites_.emplace(std::move(key), e);
    return it->second.texture ? &it->second : nullptr;
}

// Unlike spriteTexture() this does not return null: a text without a texture still has an entry,
// so callers must test its texture.
const SceneRenderer::Entry* SceneRenderer::textTexture(const TextKey& key) {
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const TextRequest req = textRequestFor(key);
    TextBlock block = rasterizeText(fonts_, req);
    Entry e;
    e.lastUsed = frame_;
    if (block.surface) {
        e.texture = makeTexture(renderer_, block.surface);
        e.w = block.width;
        e.h = block.height;
        SDL_FreeSurface(block.surface);
    }
    // The end of the text is kept whether or not there was a surface, as a caret needs a place in
    // both cases.
    e.endX = block.endX;
    e.endTop = block.endTop;
    e.endHeight = block.endHeight;
    ++stats_.textsRasterised;
    return &texts_.emplace(key, e).first->second;
}

void SceneRenderer::applyClip(const ui::Rect& clip) {
    // Rounded outward so that partly covered pixels are still drawn: 10.4 to 20.6 clips to 10 to
    // 21.
    const int x0 = static_cast<int>(std::floor(clip.xMin())),
              y0 = static_cast<int>(std::floor(clip.yMin()));
    const int x1 = static_cast<int>(std::ceil(clip.xMax())),
              y1 = static_cast<int>(std::ceil(clip.yMax()));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // Neighbouring items often share a clip, and setting it again would be wasted. clipSet_ is
    // needed because clip_ keeps its old value after the clip is taken off.
    if (clipSet_ && r.x == clip_.x && r.y == clip_.y && r.w == clip_.w && r.h == clip_.h) return;
    sdlClip(&r);
    clip_ = r;
    clipSet_ = true;
}

// Null when nothing is being recorded. Fill in the call straight away, because adding another may
// move it.
DrawCall* SceneRenderer::recorded(DrawCall::Kind kind) {
    if (!record_) return nullptr;
    DrawCall& call = record_->emplace_back();
    call.kind = kind;
    return &call;
}

void SceneRenderer::sdlClip(const SDL_Rect* r) {
    SDL_RenderSetClipRect(renderer_, r);
    if (DrawCall* call = recorded(DrawCall::Kind::Clip)) {
        if (r) call->dst = *r;
        call->unclipped = !r;
    }
}

void SceneRenderer::sdlClear(SDL_Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    if (DrawCall* call = recorded(DrawCall::Kind::Clear)) call->color = c;
}

void SceneRenderer::sdlFill(const SDL_Rect& r, SDL_Color c) {
    // An opaque colour simply replaces what is there, so blending is left off.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &r);
    if (DrawCall* call = recorded(DrawCall::Kind::Fill)) {
        call->color = c;
        call->dst = r;
    }
}

void SceneRenderer::sdlCopy(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
                            SDL_Color c) {
    // The tint belongs to the texture and stays on it, so it is set before each copy. Otherwise a
    // shared texture would keep the colour of its last user.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopy(renderer_, tex, &src, &dst);
    if (DrawCall* call = recorded(DrawCall::Kind::Copy)) {
        call->texture = tex;
        call->color = c;
        call->src = src;
        call->dst = dst;
    }
}

void SceneRenderer::sdlCopyEx(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                              double angle, const SDL_FPoint& centre, SDL_RendererFlip flip,
                              SDL_Color c) {
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, &centre, flip);
    if (DrawCall* call = recorded(DrawCall::Kind::CopyEx)) {
        call->texture = tex;
        call->color = c;
        call->src = src;
        call->dstF = dst;
        call->angle = angle;
        call->centre = centre;
        call->flip = flip;
    }
}

void SceneRenderer::sdlGeometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx,
                                int ni) {
    // Here the vertices carry the colour. A tint left over from a copy would be multiplied in on
    // top of it.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(renderer_, tex, v, nv, idx, ni);
    if (DrawCall* call = recorded(DrawCall::Kind::Geometry)) {
        call->texture = tex;
        call->vertices.assign(v, v + nv);
        call->indices.assign(idx, idx + ni);
    }
}

// Takes the simplest call that can show the transform: triangles for a skew, a fill or plain copy
// when upright, a turned and flipped copy for the rest. src is the part of the texture in pixels,
// with y down; local is where it goes in the item's space, with y up.
void SceneRenderer::drawQuad(SDL_Texture* tex, const SDL_Rect& src, int texW, int texH,
                             const ui::Rect& local, const Affine2& T, const ui::Color& color) {
    if (!tex) return;
    const SDL_Color c = sdlColor(color);
    if (c.a == 0) return;
    const double a = T.a, b = T.b, cc = T.c, d = T.d;
    // The lengths of the item's x and y axes on the screen. An item squashed to nothing in either
    // direction is not drawn, which also keeps the tests below meaningful.
    const double l1 = std::hypot(a, b), l2 = std::hypot(cc, d);
    if (l1 < 1e-9 || l2 < 1e-9) return;
    // The dot product over both lengths is the cosine between the axes. SDL's turned copy can only
    // show axes at right angles.
    if (std::fabs(a * cc + b * d) > 1e-4 * l1 * l2) {
        // Skewed (a turned child of a non-uniformly scaled parent): two textured triangles.
        const Vec2 corners[4] = {{local.xMin(), local.yMax()},
                                 {local.xMax(), local.yMax()},
                                 {local.xMax(), local.yMin()},
                                 {local.xMin(), local.yMin()}};
        // Texture coordinates are fractions: a src from 16, 32 wide, in a texture of 64 runs from
        // 0.25 to 0.75.
        const float u0 = static_cast<float>(src.x) / texW,
                    u1 = static_cast<float>(src.x + src.w) / texW;
        const float v0 = static_cast<float>(src.y) / texH,
                    v1 = static_cast<float>(src.y + src.h) / texH;
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = T.apply(corners[i]);
            v[i] = {{p.x, p.y}, c, uv[i]};
        }
        // The corners go round from the top left, so both triangles share the diagonal from 0 to
        // 2.
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        ++stats_.scaledCopies;
        sdlGeometry(tex, v, 4, idx, 6);
        return;
    }
    if (const std::optional<SDL_Rect> box = uprightBox(local, T)) {
        SDL_Rect dst = *box;
        // Thinner than a pixel after rounding: nothing to draw.
        if (dst.w <= 0 || dst.h <= 0) return;
        if (tex == white_) {
            // A flat block: filling is much cheaper than copying a stretched texture.
            sdlFill(dst, c);
            return;
        }
        // Sizes that agree up to the rounding of the edges: copied at the texture's own size
        // from the rounded corner, which SDL does without scaling.
        if (std::abs(dst.w - src.w) <= 1 && std::abs(dst.h - src.h) <= 1) {
            // A box 101 wide with a texture of 100 is copied 100 wide, which keeps it sharp.
            dst.w = src.w;
            dst.h = src.h;
        } else {
            ++stats_.scaledCopies;
        }
        sdlCopy(tex, src, dst, c);
        return;
    }
    // local -> screen = rotation(-phi) * (sx x, -sy y) + t, in SDL's y-down terms.
    const double phi = std::atan2(-b, a);
    const double cp = std::cos(phi), sp = std::sin(phi);
    // sx is a length and so positive; a mirror shows up as a negative sy. A left-right mirror thus
    // becomes a half turn with a vertical flip.
    const double sx = l1, sy = -cc * sp - d * cp;
    // The box before turning, measured from the item's origin with y down, hence the minus signs
    // and yMax at the top.
    double qx0 = sx * local.xMin(), qx1 = sx * local.xMax();
    double qy0 = -sy * local.yMax(), qy1 = -sy * local.yMin();
    int flip = SDL_FLIP_NONE;
    if (qx0 > qx1) {
        std::swap(qx0, qx1);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    // SDL needs a positive height, so the edges change places and the flip mirrors the picture
    // instead.
    if (qy0 > qy1) {
        std::swap(qy0, qy1);
        flip |= SDL_FLIP_VERTICAL;
    }
    // SDL turns clockwise for positive degrees, so the sign changes.
    const double angle = -phi * 180.0 / kPi;
    const SDL_FRect dst{static_cast<float>(T.tx + qx0), static_cast<float>(T.ty + qy0),
                        static_cast<float>(qx1 - qx0), static_cast<float>(qy1 - qy0)};
    // SDL measures the centre from the corner of dst. With qx0 = -50 the corner is at T.tx - 50
    // and the centre 50 further on, at T.tx: the item's origin, the point a turn leaves in place.
    const SDL_FPoint centre{static_cast<float>(-qx0), static_cast<float>(-qy0)};
    ++stats_.scaledCopies;
    sdlCopyEx(tex, src, dst, angle, centre, static_cast<SDL_RendererFlip>(flip), c);
}

void SceneRenderer::drawRadial(SDL_Texture* tex, const ui::Rect& r, const Affine2& T,
                               const ui::Color& color, float amount, int origin, bool clockwise) {
    if (!tex) return;
    // The outline is in the item's own space, so one point yields both its screen position and its
    // place in the texture.
    const std::vector<Vec2> outline = radialFillOutline(r, amount, origin, clockwise);
    if (outline.empty()) return;
    const SDL_Color col = sdlColor(color);
    auto vertex = [&](Vec2 p) {
        const Vec2 s = T.apply(p);
        // v runs down from the top edge because texture rows do, while local y runs up.
        const float u = (p.x - r.xMin()) / r.width, v = (r.yMax() - p.y) / r.height;
        return SDL_Vertex{{s.x, s.y}, col, {u, v}};
    };
    std::vector<SDL_Vertex> verts;
    for (const Vec2 p : outline) verts.push_back(vertex(p));
    std::vector<int> idx;
    // A fan around the first point: five points give the triangles 0 1 2, 0 2 3 and 0 3 4. This
    // only works while the outline can be reached from that point in straight lines.
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    sdlGeometry(tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                static_cast<int>(idx.size()));
}

// False means nothing was drawn and the caller has to go through a texture. True means the
// gradient is dealt with, even if it covers no pixel.
bool SceneRenderer::drawGradientRows(const ui::Sprite& s, const ui::Rect& local, const Affine2& T,
                                     const ui::Color& color) {
    const SDL_Color mod = sdlColor(color);
    const std::optional<SDL_Rect> box = uprightBox(local, T);
    // Opaque and upright only: then each row is one fill of exactly the colour the texture
    // would have there (the same gradient row, modulated as SDL modulates a copy).
    if (!box || mod.a != 255 || (gradientPixel(s, 0, 2) >> 24) != 255 ||
        (gradientPixel(s, 1, 2) >> 24) != 255)
        return false;
    const SDL_Rect dst = *box;
    if (dst.w <= 0 || dst.h <= 0) return true;
    // Multiplies a channel by the tint and rounds down: 200 under a tint of 128 gives 100.
    const auto channel = [](std::uint32_t p, int shift, Uint8 m) {
        return static_cast<Uint8>((((p >> shift) & 0xFF) * m) / 255);
    };
    for (int y = 0; y < dst.h; ++y) {
        // The gradient is asked for at the drawn height, so no scaling comes into it and no
        // texture is cached.
        const std::uint32_t p = gradientPixel(s, y, dst.h);
        sdlFill({dst.x, dst.y + y, dst.w, 1},
                {channel(p, 16, mod.r), channel(p, 8, mod.g), channel(p, 0, mod.b), 255});
    }
    return true;
}

void SceneRenderer::drawImage(const ui::DrawItem& item) {
    const ui::Image& img = *item.image;
    const ui::Rect& r = item.rect;
    const ui::Color& color = item.color;
    const Affine2 T = item.node.mapping.canvasToScreenMatrix() * item.node.toCanvas;
    // Pixels per local unit for choosing the texture's size. The position on the screen comes from
    // the exact T.
    const float rs = item.node.mapping.scale * quantisedScale(item.node.toCanvas);

    SDL_Texture* tex = nullptr;
    // The size of the white texture, replaced below when a sprite has its own.
    int tw = 4, th = 4;
    bool uniform = true;  // a flat colour: the texture need not be cropped
    const ui::Sprite& sp = img.sprite();
    if (sp.kind == ui::SpriteKind::Gradient && img.fillMethod() == ui::FillMethod::None &&
        drawGradientRows(sp, r, T, color)) {
        ++stats_.graphics;
        return;
    }
    // An image without a usable sprite still shows, as a flat block in its colour.
    if (!sp.valid() || sp.kind == ui::SpriteKind::Plain) {
        tex = whiteTexture();
    } else {
        int w = rasterPixels(r.width, rs), h = rasterPixels(r.height, rs);
        // Drawn at its raster scale and upright: the texture takes the size of the rounded
        // edges, so it is copied unscaled.
        if (const std::optional<SDL_Rect> box = uprightBox(r, T)) {
            // Only a difference of one pixel is taken over, as from 100 to 101. A larger one means
            // the item is shown at another scale, and the texture is left to be scaled.
            if (box->w >= 1 && box->w <= kMaxTexture && std::abs(box->w - w) <= 1) w = box->w;
            if (box->h >= 1 && box->h <= kMaxTexture && std::abs(box->h - h) <= 1) h = box->h;
        }
        const Entry* e = spriteTexture(sp, w, h);
        // No texture could be had, so the image is left out of the drawing and of the count.
        if (!e) return;
        tex = e->texture;
        tw = e->w;
        th = e->h;
        uniform = false;
    }
    ++stats_.graphics;
    const float f = img.fillAmount();
    const SDL_Rect full{0, 0, tw, th};
    const int origin = static_cast<int>(img.fillOrigin());
    switch (img.fillMethod()) {
        case ui::FillMethod::None:
            drawQuad(tex, full, tw, th, r, T, color);
            return;
        case ui::FillMethod::Radial:
            // Practically full, so the whole rectangle does without an outline.
            if (f >= 0.9999f)
                drawQuad(tex, full, tw, th, r, T, color);
            else
                drawRadial(tex, r, T, color, f, origin, img.fillClockwise());
            return;
        case ui::FillMethod::Horizontal:
        case ui::FillMethod::Vertical:
            // Gives the visible part of the rectangle with the matching part of the texture, so
            // the picture is cut off rather than squeezed. Without a result nothing is drawn.
            if (const auto fill = linearFillPart(img, r, tw, th, uniform))
                drawQuad(tex, SDL_Rect{fill->sx, fill->sy, fill->sw, fill->sh}, tw, th, fill->part,
                         T, color);
            return;
    }
}

// Measures by rasterising, so the work is done once: the entry stays in the cache for drawText().
// A text without a texture takes no room.
ui::TextExtent SceneRenderer::measure(const ui::DrawItem& item) {
    const float rs = item.node.mapping.scale * quantisedScale(item.node.toCanvas);
    const TextKey key = textKeyFor(item, rs);
    const Entry* e = textTexture(key);
    if (!e->texture) return {};
    return textExtentOf(*e, rs);
}

void SceneRenderer::drawText(const ui::DrawItem& item) {
    const Affine2 T = item.node.mapping.canvasToScreenMatrix() * item.node.toCanvas;
    // The pointer has lost its type on the way through the draw list. It must point to a live
    // entry of texts_, which is why nothing may be evicted before the list is drawn.
    if (const auto* e = static_cast<const Entry*>(item.extent.block); e && e->texture) {
        ++stats_.graphics;
        // The block is rasterised in the text's colour; only the alpha is applied here.
        drawQuad(e->texture, SDL_Rect{0, 0, e->w, e->h}, e->w, e->h, item.rect, T,
                 ui::Color(1, 1, 1, item.color.a));
    }
    // Outside the test above, so an empty text still shows its caret, and drawn after it, so the
    // caret lies on top.
    if (item.caret)
        drawQuad(whiteTexture(), SDL_Rect{0, 0, 4, 4}, 4, 4, *item.caret, T, item.color);
}

void SceneRenderer::evict() {
    // Counted once before either pass, so what is dropped from the sprites does not change the
    // measure applied to the texts.
    const std::size_t cached = sprites_.size() + texts_.size();
    // Dropping an entry does not free its SDL texture, so that is done here.
    auto release = [](Entry& e) {
        if (e.texture) SDL_DestroyTexture(e.texture);
    };
    evictIdle(sprites_, cached, frame_, release);
    evictIdle(texts_, cached, frame_, release);
}

void SceneRenderer::render(Engine& engine, int width, int height) {
    // Must come before the list is built, because measuring texts stamps their entries with this
    // number.
    ++frame_;
    stats_ = {};
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    ui::buildDrawList(engine, screen, *this, items_);
    clear_ = ui::backdropOf(engine).value_or(clearColor);
    shown_.forget();  // not kept: the next renderIfChanged draws
    draw();
}

// False means nothing was drawn and the output still shows the right picture, so there is nothing
// to present.
bool SceneRenderer::renderIfChanged(Engine& engine, int width, int height) {
    ++frame_;
    stats_ = {};
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    // Built even for a still screen, since the list is what gets compared.
    ui::buildDrawList(engine, screen, *this, items_);
    clear_ = ui::backdropOf(engine).value_or(clearColor);
    // Has to come before keep(), or the list would be compared with itself.
    if (shown_.same(items_, width, height, clear_)) return false;
    shown_.keep(items_, width, height, clear_);
    draw();
    return true;
}

void SceneRenderer::draw() {
    stats_.drawn = true;

    // Starts without a clip. Resetting clipSet_ makes the first item set its own, even if it
    // equals the last one used.
    sdlClip(nullptr);
    clipSet_ = false;
    sdlClear(sdlColor(clear_));

    // List order is painting order: later items cover earlier ones.
    for (const ui::DrawItem& item : items_) {
        applyClip(item.node.clip);
        if (item.image)
            drawImage(item);
        else if (item.text)
            drawText(item);
    }
    // Taken off again so that the last item's clip does not cut whatever is drawn next on this
    // renderer.
    sdlClip(nullptr);
    clipSet_ = false;
    // Only now are the entries that the items point to no longer needed for this frame.
    evict();
    stats_.cachedTextures = sprites_.size() + texts_.size();
}

}  // namespace engine::render::sdl
