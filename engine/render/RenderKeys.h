#pragma once
// What every renderer's image caches share: the keys of rasterised sprites and text blocks,
// the text request a key stands for, the part of an image a linear fill shows, and the
// eviction of images not used for a while.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine::render {

void hashMix(std::size_t& h, std::size_t v);

// A sprite rasterised at w x h pixels (tinted, for backends that bake the tint in).
struct SpriteKey {
    ui::Sprite sprite;
    int w, h;
    std::uint32_t tint = 0;
    bool operator==(const SpriteKey& o) const {
        return w == o.w && h == o.h && tint == o.tint && sprite.sameLook(o.sprite);
    }
};
struct SpriteKeyHash {
    std::size_t operator()(const SpriteKey& k) const;
};

// A text block as laid out and rasterised.
struct TextKey {
    std::string text;
    bool rich;
    float fontSize, rasterScale;
    bool bold;
    std::uint32_t rgb;
    int align, wrap;
    float spacing;
    bool operator==(const TextKey&) const = default;
};
struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const;
};

// The key of a text item drawn at `rasterScale` pixels per unit, and what it asks to lay out.
TextKey textKeyFor(const ui::DrawItem& item, float rasterScale);
TextRequest textRequestFor(const TextKey& key);

// The extent of a rasterised text block (an entry with w, h, endX, endTop, endHeight in
// pixels) in the text's units at `rasterScale` pixels each; `entry` is the backend's handle.
template <class Entry>
ui::TextExtent textExtentOf(const Entry& entry, float rasterScale) {
    ui::TextExtent out;
    out.width = entry.w / rasterScale;
    out.height = entry.h / rasterScale;
    out.endX = entry.endX / rasterScale;
    out.endTop = entry.endTop / rasterScale;
    out.endHeight = entry.endHeight / rasterScale;
    out.block = &entry;
    return out;
}

// What a horizontal or vertical fill shows of an image: the local rectangle and the part of
// a tw x th texture drawn there (the whole texture when `uniform`, a flat colour). Nothing
// for a fill of 0.
struct FillPart {
    ui::Rect part;
    int sx, sy, sw, sh;
};
std::optional<FillPart> linearFillPart(const ui::Image& img, const ui::Rect& r, int tw, int th,
                                       bool uniform);

// Drops the entries of `map` (values with a `lastUsed` frame) idle for too long, or, when
// the caches hold more than their soft limit, those not used in the last frame; `release`
// frees each one's image first. Looks only every 120 frames unless over the limit.
inline constexpr std::size_t kSoftCacheLimit = 384;
inline constexpr std::int64_t kMaxIdleFrames = 600;
template <class Map, class Release>
void evictIdle(Map& map, std::size_t cached, std::int64_t frame, Release release) {
    const bool over = cached > kSoftCacheLimit;
    if (!over && frame % 120 != 0) return;
    const std::int64_t keepSince = over ? frame - 1 : frame - kMaxIdleFrames;
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.lastUsed < keepSince) {
            release(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::render
