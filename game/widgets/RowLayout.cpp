/*
 * Lays the visible children of a row side by side, centred on the row's origin, using their widths
 * after scaling. One label over the letter limit makes the whole row share its width equally;
 * otherwise the children keep their own widths.
 */
#include "game/widgets/RowLayout.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/Text.h"
#include "game/widgets/Templates.h"

namespace game {

namespace {

engine::ui::Text* labelOf(const engine::Object& o) {
    engine::Object* t = o.findChild("Text");
    return t ? t->getComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

void RowLayout::arrange() {
    std::vector<engine::Object*> items;
    bool longLabel = false;
    for (const auto& c : object().children()) {
        if (c->isDestroyed() || !c->activeSelf()) continue;
        items.push_back(c.get());
        if (const auto* l = labelOf(*c))
            longLabel = longLabel || (shareFromLetters > 0 &&
                                      text::letters(l->text()).size() > shareFromLetters);
    }
    // Below, an empty row would make size() - 1 wrap.
    if (items.empty()) return;
    if (longLabel) {
        const float share = (engine::ui::rectTransformOf(object()).width() -
                             spacing * static_cast<float>(items.size() - 1)) /
                            static_cast<float>(items.size());
        for (engine::Object* c : items) {
            const auto& rt = engine::ui::rectTransformOf(*c);
            // The share is a drawn width, so the scale is divided out: a 640 row with 3 items and
            // spacing 20 gives 200 each, or 400 at scale 0.5.
            const float w = share / (c->localScale().x != 0 ? c->localScale().x : 1);
            if (rt.width() != w) resizeButton(*c, {w, rt.height()});
        }
    }
    float total = 0;
    for (engine::Object* c : items)
        total += engine::ui::rectTransformOf(*c).width() * c->localScale().x;
    total += spacing * static_cast<float>(items.size() - 1);
    // x is the left edge of the next item. Widths 100 and 200 with spacing 20 start at -160; with
    // centred pivots they land at -110 and 60.
    float x = -total / 2;
    for (engine::Object* c : items) {
        auto& rt = engine::ui::rectTransformOf(*c);
        const float w = rt.width() * c->localScale().x;
        const engine::Vec3 p = c->localPosition();
        // The local position is the pivot's place.
        c->setLocalPosition({x + rt.pivot().x * w, p.y, p.z});
        x += w + spacing;
    }
}

}  // namespace game
