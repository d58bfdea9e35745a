/*
 * Measures the active children in a first pass and places them in a second, because the left edge
 * of a centred row depends on the total width.
 */
#include "game/widgets/RowLayout.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

void RowLayout::arrange() {
    std::vector<engine::Object*> items;
    float total = 0;
    for (const auto& c : object().children()) {
        if (c->isDestroyed() || !c->activeSelf()) continue;
        items.push_back(c.get());
        total += engine::ui::rectTransformOf(*c).width() * c->localScale().x;
    }
    if (items.empty()) return;
    total += spacing * static_cast<float>(items.size() - 1);
    // Two children 300 wide with spacing 40 give a total of 640: x starts at -320, and the second
    // child's left edge is at 20.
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
