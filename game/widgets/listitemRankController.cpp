/*
 * Fills one ranking row in two steps: setInfo only stores the strings, and draw puts them on
 * screen. draw writes the labels first because drawMedals picks the medal from the rank label's
 * text.
 */
#include "game/widgets/listitemRankController.h"

#include <utility>

#include "engine/core/Object.h"
#include "game/state/Globals.h"

namespace game {

void listitemRankController::setInfo(std::string id, std::string rankText, std::string name,
                                     std::string points) {
    playerid = std::move(id);
    playerrank = std::move(rankText);
    playername = std::move(name);
    playerpoints = std::move(points);
}

void listitemRankController::draw() {
    if (auto* t = rank.get()) t->setText(playerrank);
    if (auto* t = nameTxt.get()) t->setText(playername);
    if (auto* t = pointsTxt.get()) t->setText(playerpoints);
    drawMedals();
    drawBg();
}

void listitemRankController::drawMedals() {
    // Falls back to the stored rank when the row has no rank label.
    const std::string shown = rank ? rank->text() : playerrank;
    int place = 0;
    if (shown == "1" || shown == "1.")
        place = 1;
    else if (shown == "2" || shown == "2.")
        place = 2;
    else if (shown == "3" || shown == "3.")
        place = 3;
    // Every medal is set on or off, so a reused row loses its old one: place 2 enables only
    // medal2, place 0 none.
    const engine::Ref<engine::Object>* medals[] = {&medal1, &medal2, &medal3};
    for (int i = 0; i < 3; ++i)
        if (engine::Object* m = medals[i]->get()) m->setActive(place == i + 1);
    if (auto* t = rank.get()) t->object().setActive(place == 0);
}

void listitemRankController::drawBg() {
    if (auto* bg = item.get()) bg->setSprite(bg_sprites[playerid == Globals.id ? 1 : 0]);
}

}  // namespace game
