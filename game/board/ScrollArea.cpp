/*
 * Turns pointer drags into a scroll offset and moves the content object to match. Drags, new
 * content, a new height and scrollIntoView go through setScrollPosition, which clamps the offset
 * before placing the content. The limit comes from contentHeight_ and the viewport on each call,
 * so nothing scrolls until setContentHeight has given a height above the viewport's.
 */
#include "game/board/ScrollArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace game {

namespace ui = engine::ui;

engine::Object* ScrollArea::makeViewport(engine::Object* parent, const char* name,
                                         engine::Vec3 local, engine::Vec2 size) {
    engine::Object* view = engine::Engine::current().createObject(name, parent);
    ui::rectTransformOf(*view).setSizeDelta(size);
    view->setLocalPosition(local);
    view->addComponent<ui::RectMask>();
    // A clear graphic over the whole viewport takes the presses between the rows.
    auto* catcher = view->addComponent<ui::Image>();
    catcher->setSprite(ui::Sprite::plain(size, ui::Color(0, 0, 0, 0)));
    catcher->setRaycastTarget(true);
    engine::Object* content = engine::Engine::current().createObject("Content", view);
    ui::rectTransformOf(*content).setSizeDelta({size.x, 0});
    content->setLocalPosition({0, size.y / 2, 0});
    return view;
}

void ScrollArea::setContent(engine::Object* content) {
    content_ = content ? content->ref() : engine::Ref<engine::Object>();
    setScrollPosition(scroll_);
}

void ScrollArea::setContentHeight(float height) {
    contentHeight_ = std::max(0.0f, height);
    // The limit may have dropped: in a 560 viewport, content shrinking from 900 to 700 lowers it
    // from 340 to 140, and an offset of 300 is pulled back to 140.
    setScrollPosition(scroll_);
}

float ScrollArea::viewportHeight() const {
    return ui::rectTransformOf(object()).height();
}

float ScrollArea::maxScroll() const {
    return std::max(0.0f, contentHeight_ - viewportHeight());
}

void ScrollArea::setScrollPosition(float position) {
    scroll_ = std::clamp(position, 0.0f, maxScroll());
    if (engine::Object* c = content_.get()) {
        engine::Vec3 p = c->localPosition();
        // Half the viewport's height is its top edge; 560 high at offset 100 gives y 380, which
        // puts 100 units of content above that edge.
        p.y = viewportHeight() / 2 + scroll_;
        c->setLocalPosition(p);
    }
}

// A band already in view moves nothing. With a 560 view at offset 0, a band at 600 of height 100
// scrolls to 140.
void ScrollArea::scrollIntoView(float top, float height) {
    const float view = viewportHeight();
    if (top < scroll_)
        setScrollPosition(top);
    else if (top + height > scroll_ + view)
        setScrollPosition(top + height - view);
}

bool ScrollArea::inside(engine::Vec2 p) const {
    const engine::Vec3 c = object().position();
    const auto& rt = ui::rectTransformOf(object());
    return std::abs(p.x - c.x) <= rt.width() / 2 && std::abs(p.y - c.y) <= rt.height() / 2;
}

void ScrollArea::update() {
    const auto mapping = ui::CanvasMapping::compute(ui::EventSystem::screenSize());
    for (const auto& e : engine().input().frameEvents()) {
        using T = engine::InputEvent::Type;
        if (e.type != T::PointerDown && e.type != T::PointerMove && e.type != T::PointerUp)
            continue;
        const engine::Vec2 p = mapping.screenToCanvas(e.position);
        if (e.type == T::PointerDown) {
            // A press outside clears the flag, so its moves are ignored.
            dragging_ = inside(p);
            lastY_ = p.y;
        } else if (e.type == T::PointerMove && dragging_) {
            // Canvas y grows upwards: sliding up shows what lies further down.
            setScrollPosition(scroll_ + (p.y - lastY_));
            // Updated even when the offset was clamped, so reversing the slide at an end moves the
            // content at once.
            lastY_ = p.y;
        } else if (e.type == T::PointerUp) {
            dragging_ = false;
        }
    }
}

}  // namespace game
