/*
 * Switches a letter tile from its hidden look to its open one and adds an effect. revealHint and
 * reveal both stop if isRevealed is already set, then go through open, so a tile opened by a hint
 * sends no star later. The star handle refers to the hint marker or to the flying star, whichever
 * was made.
 */
#include "game/board/wordlistLetterScript.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

void wordlistLetterScript::setText(const std::string& lt) {
    if (auto* label = tx.get()) label->setText(lt);
}

void wordlistLetterScript::unreveal() {
    if (isRevealed) return;
    auto* img = getComponent<engine::ui::Image>();
    // Sprite 1 is the hidden look and sprite 0 the open one, so hiding needs at least two sprites.
    if (img && stateSprites.size() > 1) img->setSprite(stateSprites[1]);
    if (auto* label = tx.get()) label->object().setActive(false);
}

void wordlistLetterScript::open() {
    isRevealed = true;
    auto* img = getComponent<engine::ui::Image>();
    if (img && !stateSprites.empty()) img->setSprite(stateSprites[0]);
    if (auto* label = tx.get()) label->object().setActive(true);
}

void wordlistLetterScript::revealHint() {
    if (isRevealed) return;
    open();
    if (engine::Object* marker = letterTemplate.instantiate(&object(), false)) star = marker->ref();
}

void wordlistLetterScript::reveal() {
    namespace tw = engine::tween;
    if (isRevealed) return;
    open();
    engine::Object* points = engine().findWithTag("tg_points");
    if (!points) return;  // no points display to fly to
    engine::Object* s = starTemplate.instantiate(points, false);
    if (!s) return;
    s->setAsLastSibling();
    star = s->ref();
    auto& random = engine::Random::shared();
    const engine::Vec3 here = object().position();
    s->setPosition({here.x, random.range(here.y - 2.0f, here.y + 2.0f), 0});
    // Gives tenths from 0.5 to 0.9, so the stars of one word can arrive at different times; a draw
    // of 7 gives 0.7 s.
    const double d = random.rangeInclusive(5, 9) / 10.0;
    // Inserted at time 0 below, so the star grows while it flies.
    tw::Tween& grow = tw::scaleTo(s, 0.6f, 1.0).ease(tw::Ease::OutFlash);
    // The star may be gone before its flight ends (its scene unloaded): destroy it only
    // through its handle.
    auto& e = engine();
    const auto starRef = s->ref();
    tw::sequence()
        .append(tw::moveTo(s, points->position(), d))
        .insert(0, grow)
        .ease(tw::Ease::InFlash)
        .onComplete([&e, starRef] {
            if (engine::Object* o = starRef.get()) e.destroy(o);
        });
}

}  // namespace game
