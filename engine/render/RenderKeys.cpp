/*
 * Derives the keys and hashes that tell one rasterised sprite or text from another, and the part
 * of an image that a linear fill shows. A draw item becomes a TextKey, and the request to
 * rasterise it is built from that key alone, so equal keys ask for equal pictures.
 */
#include "engine/render/RenderKeys.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::render {

// Mixes in the hash so far, so the order of the calls matters.
void hashMix(std::size_t& h, std::size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

std::size_t SpriteKeyHash::operator()(const SpriteKey& k) const {
    std::size_t h = k.sprite.lookHash();
    hashMix(h, static_cast<std::size_t>(k.w));
    hashMix(h, static_cast<std::size_t>(k.h));
    hashMix(h, k.tint);
    return h;
}

std::size_t TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    hashMix(h, k.rich);
    hashMix(h, std::hash<float>{}(k.fontSize));
    hashMix(h, std::hash<float>{}(k.rasterScale));
    hashMix(h, k.bold);
    hashMix(h, k.rgb);
    hashMix(h, static_cast<std::size_t>(k.align));
    hashMix(h, static_cast<std::size_t>(k.wrap));
    hashMix(h, std::hash<float>{}(k.spacing));
    return h;
}

TextKey textKeyFor(const ui::DrawItem& item, float rs) {
    const ui::Text& text = *item.text;
    const float width = text.rectTransform().rect().width;
    // Alpha is forced to 1, so texts differing only in opacity get the same key. A wrap of 0 means
    // no wrapping, hence the minimum of 1 for a wrapped text; a width of 100 at scale 1.25 gives
    // 125.
    return TextKey{
        text.text(),
        text.richText(),
        static_cast<float>(text.fontSize()),
        rs,
        text.fontStyle() == ui::FontStyle::Bold,
        item.color.withAlpha(1).rgbHex(),
        static_cast<int>(text.alignment()) % 3,
        text.wrap() ? std::max(1, static_cast<int>(std::lround(std::fabs(width) * rs))) : 0,
        text.lineSpacing()};
}

// Anything new that changes how a text looks has to go into the key and its hash as well as here.
TextRequest textRequestFor(const TextKey& key) {
    TextRequest req;
    req.text = key.text;
    req.richText = key.rich;
    req.fontSize = key.fontSize;
    req.rasterScale = key.rasterScale;
    req.bold = key.bold;
    req.color = ui::Color::hex(key.rgb);
    req.align = key.align;
    req.wrapWidth = key.wrap;
    req.lineSpacing = key.spacing;
    return req;
}

std::optional<FillPart> linearFillPart(const ui::Image& img, const ui::Rect& r, int tw, int th,
                                       bool uniform) {
    const float f = img.fillAmount();
    if (f <= 0) return std::nullopt;
    const bool horizontal = img.fillMethod() == ui::FillMethod::Horizontal;
    // Fills start at the left or the bottom unless the origin names the other end.
    const bool fromEnd = horizontal ? img.fillOrigin() == ui::FillOrigin::Right
                                    : img.fillOrigin() == ui::FillOrigin::Top;
    FillPart out{r, 0, 0, tw, th};
    if (horizontal) {
        out.part.width = r.width * f;
        if (fromEnd) out.part.x = r.xMax() - out.part.width;
        if (!uniform) {
            // At least one column stays, however small the fill. A 64-pixel texture filled to 0.25
            // from the right gives w = 16 and sx = 48.
            const int w = std::max(1, static_cast<int>(std::lround(tw * f)));
            out.sx = fromEnd ? tw - w : 0;
            out.sw = w;
        }
    } else {
        out.part.height = r.height * f;
        // The rectangle's y points up, so a fill from the top moves its lower edge, while the
        // source rows then start at 0.
        if (fromEnd) out.part.y = r.yMax() - out.part.height;
        if (!uniform) {
            // Texture rows run top to bottom.
            const int h = std::max(1, static_cast<int>(std::lround(th * f)));
            out.sy = fromEnd ? 0 : th - h;
            out.sh = h;
        }
    }
    return out;
}

}  // namespace engine::render
