/*
 * Shows one word with its found or not-found sprite, skipping missing widgets.
 */
#include "game/board/listwordController.h"

namespace game {

void listwordController::draw(const std::string& wrd, bool found) {
    if (auto* t = word.get()) t->setText(wrd);
    if (auto* i = tick.get()) i->setSprite(found ? okSprite : nokSprite);
}

}  // namespace game
