/*
 * Puts together scene objects from engine components, with `node` as the common base: `nodeTop`,
 * `label` and `button` go through it, and `button` then adds a face with `image` and a caption
 * with `label`. Positions are the centre of an object relative to its parent, y up; `nodeTop`
 * alone converts from top-left coordinates. The builders return a plain pointer to what they made,
 * and a caller that keeps it turns it into a Ref.
 */
#include "game/scenes/SceneKit.h"

#include <algorithm>
#include <utility>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/widgets/Palette.h"
#include "game/widgets/Templates.h"
#include "game/widgets/TimerController.h"

namespace game::scenes {

namespace ui = engine::ui;

engine::Object* node(engine::Object* parent, std::string name, engine::Vec3 local,
                     engine::Vec2 size) {
    engine::Object* o = engine::createObject(std::move(name), parent);
    auto& rt = ui::rectTransformOf(*o);
    rt.setSizeDelta(size);
    o->setLocalPosition(local);
    return o;
}

engine::Object* nodeTop(engine::Object* parent, std::string name, engine::Vec2 centre,
                        engine::Vec2 size) {
    // The point {632.5, 475} becomes {0, 891}, as 1366 - 475 = 891. This holds just for a parent
    // centred on the layout; inside a card the same call would land far off.
    return node(parent, std::move(name), fromTop(centre.x, centre.y), size);
}

game::TimerController* countdownLabel(engine::Object* parent, engine::Vec2 size, int seconds) {
    game::TimerController* timer = game::createTimer(parent, "timerGame");
    // The null goes on to the caller, who has to check the result before using it.
    if (!timer) return nullptr;
    engine::Object& t = timer->object();
    t.setLocalPosition({0, 0, 0});
    ui::rectTransformOf(t).setSizeDelta(size);
    // The text is optional: a timer without one is still returned, placed and sized but without
    // the styling.
    if (auto* text = t.getComponent<ui::Text>()) {
        text->setWrap(false);
        text->setFontSize(64);
        text->setColor(palette::white);
        text->setFontStyle(ui::FontStyle::Bold);
        text->setAlignment(ui::TextAnchor::MiddleCenter);
        // `seconds` goes into the text and nowhere else; the timer is neither started nor given a
        // duration here.
        text->setText(game::TimerController::formatLabel(seconds, false));
    }
    return timer;
}

engine::Object* fill(engine::Object* parent, std::string name) {
    engine::Object* o = engine::createObject(std::move(name), parent);
    ui::rectTransformOf(*o).fitToParent();
    return o;
}

ui::Image* image(engine::Object* o, ui::Sprite sprite, bool catchesPointer) {
    auto* img = o->addComponent<ui::Image>();
    img->setSprite(std::move(sprite));
    // Set in both cases, so a decoration such as a coin or a card does not take the pointer from
    // what lies under it.
    img->setRaycastTarget(catchesPointer);
    return img;
}

ui::Text* label(engine::Object* parent, std::string name, std::string text, LabelStyle style,
                engine::Vec2 size, engine::Vec3 local) {
    engine::Object* o = node(parent, std::move(name), local, size);
    auto* t = o->addComponent<ui::Text>();
    t->setText(std::move(text));
    t->setFontSize(style.size);
    t->setColor(style.color);
    t->setFontStyle(style.bold ? ui::FontStyle::Bold : ui::FontStyle::Normal);
    t->setAlignment(style.align);
    return t;
}

ui::Button* button(engine::Object* parent, std::string name, std::string caption,
                   engine::Vec3 local, engine::Vec2 size, ButtonStyle style,
                   std::function<void()> onClick) {
    engine::Object* o = node(parent, std::move(name), local, size);
    // A circle takes the shorter side as its diameter, so it stays inside `size`: 280 x 140 gives
    // a circle of 140. `radius` has no effect then.
    const ui::Sprite face = style.round
                                ? ui::Sprite::circle(std::min(size.x, size.y), style.fill, 0.25f)
                                : ui::Sprite::roundedRect(size, style.radius, style.fill, 0.25f);
    // The face has to ask for the pointer, because `image` turns it off by default.
    image(o, face, true);
    auto* b = o->addComponent<ui::Button>();
    // The child "Text" is made even for an empty caption; the store screen looks it up by that
    // name to show a price in it.
    label(o, "Text", std::move(caption), {style.textSize, style.textColor, true}, size);
    // An empty function is not added as a listener, since calling an empty std::function throws.
    if (onClick) b->onClick().addListener(std::move(onClick));
    return b;
}

void enablePointerEvents() {
    // The returned service is not used; asking the engine for it is the whole step.
    engine::Engine::current().service<ui::EventSystem>();
}

// `canvas` may also be an object below the canvas: the loop climbs through the parents and sets
// the backdrop on each Canvas it meets.
engine::Object* background(engine::Object* canvas) {
    // The screen behind the canvas (the letterbox bars of a screen of another shape) takes
    // the top colour of the gradient.
    for (engine::Object* o = canvas; o; o = o->parent())
        if (auto* c = o->getComponent<ui::Canvas>()) c->setBackdrop(palette::backgroundTop);
    // The node stretches with the canvas, while its gradient sprite is made at the layout's size.
    engine::Object* bg = fill(canvas, "Background");
    image(bg, ui::Sprite::gradient({kLayoutWidth, kLayoutHeight}, palette::backgroundTop,
                                   palette::backgroundBottom));
    return bg;
}

}  // namespace game::scenes
