#include "engine/render/sdl/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/sdl/SdlContext.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace engine::render::sdl {

namespace {

constexpr int kMaxSurface = 2048;  // 16 MB at most per text block

SDL_Color toSdl(const ui::Color& c) {
    return {ui::Color::to8(c.r), ui::Color::to8(c.g), ui::Color::to8(c.b), ui::Color::to8(c.a)};
}

SDL_Surface* newSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// The surface in ARGB8888 (the same one when it already is; else a converted copy, and the
// original is freed).
SDL_Surface* asArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

struct Part {
    int run;
    std::string text;
};

// A layout item: a word (parts of one or more runs with no space between), spaces, or a
// line break.
struct Item {
    enum Kind { Word, Space, Break } kind;
    std::vector<Part> parts;
};

struct Seg {
    int run;
    std::string text;
    int x, w;
};

struct Line {
    std::vector<Seg> segs;
    int width = 0;
    bool endsWithSpace() const {
        return !segs.empty() && segs.back().text.find_first_not_of(' ') == std::string::npos;
    }
};

std::vector<Item> tokenize(const std::vector<ui::TextRun>& runs) {
    std::vector<Item> items;
    auto wordOpen = [&] { return !items.empty() && items.back().kind == Item::Word; };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        std::size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                items.push_back({Item::Break, {}});
                ++i;
            } else if (t[i] == ' ' || t[i] == '\t') {
                std::size_t j = i;
                while (j < t.size() && (t[j] == ' ' || t[j] == '\t')) ++j;
                items.push_back({Item::Space, {{static_cast<int>(r), std::string(j - i, ' ')}}});
                i = j;
            } else if (t[i] == '\r') {
                ++i;
            } else {
                std::size_t j = i;
                while (j < t.size() && t[j] != '\n' && t[j] != ' ' && t[j] != '\t' && t[j] != '\r')
                    ++j;
                Part p{static_cast<int>(r), t.substr(i, j - i)};
                if (wordOpen())
                    items.back().parts.push_back(std::move(p));
                else
                    items.push_back({Item::Word, {std::move(p)}});
                i = j;
            }
        }
    }
    return items;
}

int measure(TTF_Font* f, const std::string& s) {
    if (!f || s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

FontCache::~FontCache() {
    for (auto& [key, open] : fonts_)
        if (open.font) TTF_CloseFont(open.font);
}

TTF_Font* FontCache::get(bool bold, bool italic, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const std::string path = fontPath(bold);
    const auto key = std::make_tuple(path, italic);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        Open& open = it->second;
        if (!open.font || open.size == pixelSize) return open.font;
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
        if (!failed_[path]) log::error("font could not be opened: " + path + ": " + TTF_GetError());
        failed_[path] = true;
    } else if (italic) {
        TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
    }
    fonts_[key] = {f, pixelSize};
    return f;
}

void blitOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    if (!dst || !src) return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    if (x0 >= x1 || y0 >= y1) return;
    SDL_LockSurface(dst);
    SDL_LockSurface(src);
    for (int yy = y0; yy < y1; ++yy) {
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                   static_cast<std::ptrdiff_t>(yy) * dst->pitch);
        const auto* s = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(src->pixels) +
            static_cast<std::ptrdiff_t>(yy - y) * src->pitch);
        for (int xx = x0; xx < x1; ++xx) {
            const std::uint32_t sp = s[xx - x];
            if ((sp >> 24) == 0) continue;
            std::uint32_t& dp = d[xx];
            dp = (dp >> 24) == 0 ? sp : blendOver(dp, sp);
        }
    }
    SDL_UnlockSurface(src);
    SDL_UnlockSurface(dst);
}

TextBlock rasterizeText(FontCache& fonts, const TextRequest& req) {
    TextBlock block;
    if (req.text.empty()) return block;
    ui::TextRun base;
    base.color = req.color;
    base.bold = req.bold;
    base.size = std::max(1, static_cast<int>(std::lround(req.fontSize)));
    std::vector<ui::TextRun> runs;
    if (req.richText) {
        runs = ui::parseRichText(req.text, base);
    } else {
        base.text = req.text;
        runs.push_back(base);
    }
    auto fontOf = [&](int run) {
        const ui::TextRun& r = runs[static_cast<std::size_t>(run)];
        return fonts.get(
            r.bold, r.italic,
            static_cast<int>(std::lround(r.size * req.rasterScale * (req.fontSize / base.size))));
    };
    // Fonts are got again right before each use: one font object serves every size.
    const int basePixels = static_cast<int>(std::lround(req.fontSize * req.rasterScale));
    if (!fonts.get(req.bold, false, basePixels)) return block;

    // Lines.
    std::vector<Line> lines(1);
    bool afterWrap = false;
    auto add = [&](int run, std::string text) {
        Line& l = lines.back();
        const int w = measure(fontOf(run), text);
        l.segs.push_back({run, std::move(text), l.width, w});
        l.width += w;
    };
    auto newLine = [&](bool wrapped) {
        if (wrapped)
            while (lines.back().endsWithSpace()) {
                lines.back().width -= lines.back().segs.back().w;
                lines.back().segs.pop_back();
            }
        lines.emplace_back();
        afterWrap = wrapped;
    };
    for (const Item& item : tokenize(runs)) {
        if (item.kind == Item::Break) {
            newLine(false);
        } else if (item.kind == Item::Space) {
            if (lines.back().segs.empty() && afterWrap) continue;
            add(item.parts[0].run, item.parts[0].text);
        } else {
            int w = 0;
            for (const Part& p : item.parts) w += measure(fontOf(p.run), p.text);
            const int wrap = req.wrapWidth;
            if (wrap > 0 && !lines.back().segs.empty() && lines.back().width + w > wrap)
                newLine(true);
            if (wrap > 0 && w > wrap) {
                // A word longer than a line breaks between characters.
                for (const Part& p : item.parts) {
                    TTF_Font* f = fontOf(p.run);
                    std::string piece;
                    int pieceW = 0;
                    for (std::size_t i = 0; i < p.text.size();) {
                        const std::size_t n = ui::utf8::charLength(p.text, i);
                        const std::string ch = p.text.substr(i, n);
                        const int cw = measure(f, ch);
                        const bool lineEmpty = piece.empty() && lines.back().segs.empty();
                        if (!lineEmpty && lines.back().width + pieceW + cw > wrap) {
                            if (!piece.empty()) add(p.run, piece);
                            newLine(true);
                            piece.clear();
                            pieceW = 0;
                        }
                        piece += ch;
                        pieceW += cw;
                        i += n;
                    }
                    if (!piece.empty()) add(p.run, piece);
                }
            } else {
                for (const Part& p : item.parts) add(p.run, p.text);
            }
        }
    }

    // Metrics.
    struct Metrics {
        int ascent, descent, skip;
    };
    std::vector<Metrics> metrics;
    int width = 0, height = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TTF_Font* baseFont = fonts.get(req.bold, false, basePixels);
        if (!baseFont) return block;
        Metrics m{TTF_FontAscent(baseFont), TTF_FontDescent(baseFont), TTF_FontLineSkip(baseFont)};
        if (!lines[i].segs.empty()) m = {0, 0, 0};
        for (const Seg& s : lines[i].segs) {
            TTF_Font* f = fontOf(s.run);
            if (!f) continue;
            m.ascent = std::max(m.ascent, TTF_FontAscent(f));
            m.descent = std::min(m.descent, TTF_FontDescent(f));
            m.skip = std::max(m.skip, TTF_FontLineSkip(f));
        }
        metrics.push_back(m);
        width = std::max(width, lines[i].width);
        const int fontHeight = m.ascent - m.descent;
        height += (i + 1 < lines.size())
                      ? std::max(1, static_cast<int>(std::lround(m.skip * req.lineSpacing)))
                      : fontHeight;
    }
    if (width <= 0 || height <= 0) return block;
    const int bw = std::min(width, kMaxSurface), bh = std::min(height, kMaxSurface);
    SDL_Surface* out = newSurface(bw, bh);
    if (!out) {
        log::error(std::string("text surface could not be made: ") + SDL_GetError());
        return block;
    }

    int top = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (top >= bh && i + 1 < lines.size()) {  // below the cut: only the end position counts
            top += std::max(1, static_cast<int>(std::lround(metrics[i].skip * req.lineSpacing)));
            continue;
        }
        const Metrics& m = metrics[i];
        const int lineX = req.align == 0   ? 0
                          : req.align == 2 ? width - l.width
                                           : (width - l.width) / 2;
        // Neighbouring pieces of one run are drawn in one go (fewer, longer glyph runs).
        std::vector<Seg> merged;
        for (const Seg& s : l.segs) {
            if (!merged.empty() && merged.back().run == s.run) {
                merged.back().text += s.text;
                merged.back().w += s.w;
            } else {
                merged.push_back(s);
            }
        }
        for (const Seg& s : merged) {
            TTF_Font* f = fontOf(s.run);
            if (!f || s.text.empty() || s.text.find_first_not_of(' ') == std::string::npos)
                continue;
            SDL_Surface* glyphs = asArgb(TTF_RenderUTF8_Blended(
                f, s.text.c_str(), toSdl(runs[static_cast<std::size_t>(s.run)].color)));
            if (!glyphs) continue;
            blitOver(out, glyphs, lineX + s.x, top + (m.ascent - TTF_FontAscent(f)));
            SDL_FreeSurface(glyphs);
        }
        if (i + 1 == lines.size()) {
            block.endX = lineX + l.width;
            block.endTop = top;
            block.endHeight = m.ascent - m.descent;
        } else {
            top += std::max(1, static_cast<int>(std::lround(m.skip * req.lineSpacing)));
        }
    }
    block.surface = out;
    block.width = bw;
    block.height = bh;
    return block;
}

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
        for (int x = 0; x < g->w; ++x)
            if ((row[x] >> 24) > 16) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    }
    SDL_UnlockSurface(g);
    if (maxX < 0) {
        minX = minY = 0;
        maxX = g->w - 1;
        maxY = g->h - 1;
    }
    const int inkW = maxX - minX + 1, inkH = maxY - minY + 1;
    blitOver(out, g, (bw - inkW) / 2 - minX, (bh - inkH) / 2 - minY);
    SDL_FreeSurface(g);
    return out;
}

}  // namespace engine::render::sdl
