/*
 * Builds a masked viewport with a movable content child and drags that child with the pointer. A
 * press records where the pointer and the scroll were; update then works out the scroll from those
 * two values in each frame until the press ends. Whatever changes the scroll goes through
 * setScrollPosition, which keeps it in range and moves the content.
 */
#include "game/practice/ScrollArea.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTree.h"

namespace game::practice {

namespace ui = engine::ui;

ScrollArea* ScrollArea::create(engine::Object* parent, const char* name, engine::Vec3 local,
                               engine::Vec2 size) {
    engine::Object* view = engine::Engine::current().createObject(name, parent);
    ui::RectTransform& rt = ui::rectTransformOf(*view);
    rt.setSizeDelta(size);
    view->setLocalPosition(local);
    view->addComponent<ui::RectMask>();
    // A clear graphic over the whole viewport takes the presses between the rows.
    auto* catcher = view->addComponent<ui::Image>();
    catcher->setSprite(ui::Sprite::plain(size, ui::Color(0, 0, 0, 0)));
    catcher->setRaycastTarget(true);

    engine::Object* content = engine::Engine::current().createObject("Content", view);
    ui::rectTransformOf(*content).setSizeDelta({size.x, 0});
    // Half the viewport's height above its centre is its top edge, where the rows start.
    content->setLocalPosition({0, size.y / 2, 0});

    auto* area = view->addComponent<ScrollArea>();
    area->content_ = content->ref();
    area->size_ = size;
    return area;
}

void ScrollArea::setContentHeight(float height) {
    contentHeight_ = std::max(0.0f, height);
    // Setting the same scroll again clamps it to the new height, so content that got shorter
    // doesn't stay scrolled past its end.
    setScrollPosition(scroll_);
}

float ScrollArea::maxScroll() const {
    // Content of 900 in a viewport of 560 can scroll by 340; content that fits gives 0 and can't
    // be moved.
    return std::max(0.0f, contentHeight_ - size_.y);
}

void ScrollArea::setScrollPosition(float position) {
    scroll_ = std::clamp(position, 0.0f, maxScroll());
    if (engine::Object* c = content_.get()) c->setLocalPosition({0, size_.y / 2 + scroll_, 0});
}

void ScrollArea::onPointerDown(const engine::PointerEvent& e) {
    dragging_ = true;
    pressY_ = e.canvasPosition.y;
    pressScroll_ = scroll_;
}

void ScrollArea::update() {
    if (!dragging_) return;
    const engine::Input& in = engine().input();
    // The release may happen outside the viewport, so the drag also ends once neither the mouse
    // button nor a touch is down.
    if (!in.mouseButton(0) && in.touchCount() == 0) {
        dragging_ = false;
        return;
    }
    const engine::Vec2 now = ui::mappingOf(object()).screenToCanvas(in.pointerPosition());
    // Canvas y grows upwards: a slide up (larger y) shows what lies further down.
    setScrollPosition(pressScroll_ + (now.y - pressY_));
}

}  // namespace game::practice
