/*
 * Scrolls the word rows by moving the content node. Drags handled in update and jumps from
 * showWord both go through setScrollPosition, which clamps the offset and keeps scroll_ in step
 * with the node. Offset 0 shows the top of the content and maxScroll its bottom.
 */
#include "game/contest/ContestWordArea.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/board/wordScript.h"

namespace game::contest {

float ContestWordArea::viewportHeight() const {
    return engine::ui::rectTransformOf(object()).height();
}

float ContestWordArea::maxScroll() const {
    // Content shorter than the viewport gives 0, which also keeps the upper bound of the clamp
    // below from falling under its lower bound.
    return std::max(0.0f, contentHeight - viewportHeight());
}

void ContestWordArea::setScrollPosition(float position) {
    scroll_ = std::clamp(position, 0.0f, maxScroll());
    if (engine::Object* c = content.get()) {
        engine::Vec3 p = c->localPosition();
        // The viewport's top edge lies half its height above its centre: with height 400 and
        // scroll 50 the content sits at y = 250.
        p.y = viewportHeight() / 2 + scroll_;
        c->setLocalPosition(p);
    }
}

bool ContestWordArea::showWord(const std::string& word) {
    for (const auto& r : rows) {
        wordScript* row = r.get();
        if (!row || !row->isEqual(word)) continue;
        // The row's distance below the content's top, and its height, as drawn.
        const float scale = content.get() ? content.get()->localScale().y : 1.0f;
        const float top = -row->object().localPosition().y * scale;
        const float h = engine::ui::rectTransformOf(row->object()).height() * scale;
        const float view = viewportHeight();
        // Scrolls just far enough to show the whole row, and not at all if it is already visible.
        // With view 400, scroll 100, top 600 and h 40, the row's lower edge is at 620, past 500,
        // so the scroll becomes 220.
        if (top - h / 2 < scroll_)
            setScrollPosition(top - h / 2);
        else if (top + h / 2 > scroll_ + view)
            setScrollPosition(top + h / 2 - view);
        return true;
    }
    return false;
}

bool ContestWordArea::inside(engine::Vec2 p) const {
    const engine::Vec3 c = object().position();
    const auto& rt = engine::ui::rectTransformOf(object());
    return std::abs(p.x - c.x) <= rt.width() / 2 && std::abs(p.y - c.y) <= rt.height() / 2;
}

void ContestWordArea::update() {
    const auto mapping = engine::ui::CanvasMapping::compute(engine::ui::EventSystem::screenSize());
    for (const auto& e : engine().input().frameEvents()) {
        using T = engine::InputEvent::Type;
        if (e.type != T::PointerDown && e.type != T::PointerMove && e.type != T::PointerUp)
            continue;
        const engine::Vec2 p = mapping.screenToCanvas(e.position);
        if (e.type == T::PointerDown) {
            // Only the press is tested, so a drag goes on when the pointer leaves the viewport,
            // and one begun outside never scrolls.
            dragging_ = inside(p);
            lastY_ = p.y;
        } else if (e.type == T::PointerMove && dragging_) {
            // Canvas y grows upwards: sliding up shows the rows further down.
            setScrollPosition(scroll_ + (p.y - lastY_));
            // Moves on even when the scroll was clamped, so turning back at either end scrolls at
            // once.
            lastY_ = p.y;
        } else if (e.type == T::PointerUp) {
            dragging_ = false;
        }
    }
}

}  // namespace game::contest
